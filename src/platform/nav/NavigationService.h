#pragma once
// The scene's navigation: the navigation mesh (built once from the scene's
// static colliders, through the on-disk cache when the scene file is known)
// and Detour's crowd, in which every enabled NavAgent has a slot. NavAgents
// register from enabled() / disabled().
//
// The crowd moves in physicsStep, not animate: the fixed step (0.02 s of game
// time from the scene clock) makes agent motion independent of the frame rate
// and reproducible headless, it stops with the time scale at 0 like the rest of
// the simulation, and a destination set in tick is picked up at the next step.
// The mesh is baked on the first need (bake(), an agent's request, or the first
// step), after the scene file has loaded; later collider changes do not rebuild
// it, since the world it covers is the static one (rebake() when it is not).
// A NavMeshSettings component in the scene may leave layers out of the build.
//
// Agents far from the scene's DetailFocus take part in the crowd's update on
// one step in two (CrowdStride) and coast on their last velocity between
// (NavAgent::coast). Without a focus, or with nobody far, every step is one
// update of everyone, as if there were no strides at all.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/nav/CrowdStride.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshCache.h"
#include "platform/scene/SceneService.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class dtCrowd;
struct dtCrowdAgent;

namespace torvel {

class NavAgent;

struct NavigationConfig {
    std::filesystem::path sceneFile;  // the cache key; empty: no cache
    std::filesystem::path cacheFolder = NavMeshCache::defaultFolder();
    NavBuildSettings settings;
    int maxAgents = 512;
    float maxAgentRadius = 1.0f;
};

class NavigationService final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Navigation; }
    // How far off the mesh a destination or warp target may lie and still be
    // taken to the nearest point on it.
    static constexpr Vec3 kSnapHalfExtents{2.0f, 4.0f, 2.0f};
    // The crowd's avoidance sampling (Detour's defaults are 7 and 3).
    static constexpr int kAvoidanceAdaptiveDivs = 5;
    static constexpr int kAvoidanceAdaptiveDepth = 2;

    NavigationService(Scene& scene, NavigationConfig config = {});
    ~NavigationService() override;
    NavigationService(const NavigationService&) = delete;
    NavigationService& operator=(const NavigationService&) = delete;

    // The scene's service, added with the default configuration (no cache) on first use.
    static NavigationService& of(Scene& scene);
    static NavigationService* find(const Scene& scene);

    // Builds (or loads) the mesh now if that was not yet tried.
    void bake();
    void rebake();
    NavMesh* mesh() { return m_mesh.get(); }
    const NavMeshCache& cache() const { return m_cache; }
    std::size_t agentCount() const { return m_agents.size(); }

    void physicsStep(Scene& scene, float fixedDeltaTime) override;

    // For NavAgent.
    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    dtCrowd* crowd() { return m_crowd.get(); }
    // Puts the agent in the crowd at p (already on the mesh); false when the crowd is full.
    bool place(NavAgent& agent, const Vec3& p);
    // Moves the agent in the given crowd slot to p along the mesh's surface,
    // keeping its path (a body that physics pushed a little); false when it
    // cannot, and the agent must be placed anew.
    bool nudge(int slot, const Vec3& p);

private:
    struct Entry {
        Ref<NavAgent> agent;
        int slot = -1;  // the agent's crowd index, kept here too so a removed agent's slot is freed
        CrowdStride stride;
        std::optional<float> advance;  // the time its update covers on this step; none: it sits out
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    NavBuildSettings sceneSettings() const;
    void makeCrowd();
    void freeSlot(Entry& entry);
    Entry* entryOf(const NavAgent& agent);
    void dropRemovedAgents();
    bool scheduleAgents(float fixedDeltaTime);
    void updateInGroups();
    void updateGroup(float advance);

    Scene* m_scene;
    NavigationConfig m_config;
    NavMeshCache m_cache;
    std::unique_ptr<NavMesh> m_mesh;
    std::unique_ptr<dtCrowd, CrowdDeleter> m_crowd;
    std::vector<Entry> m_agents;
    std::vector<int> m_parked;  // crowd slots held out of the update in progress
    std::size_t m_step = 0;
    std::size_t m_farPhasesTaken = 0;
    bool m_bakeTried = false;
    bool m_warnedFull = false;
};

} // namespace torvel
