#include "platform/nav/NavigationService.h"

#include "platform/core/Log.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMeshSettings.h"
#include "platform/nav/StaticGeometry.h"
#include "platform/scene/Scene.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>

namespace torvel {

void NavigationService::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavigationService::NavigationService(Scene& scene, NavigationConfig config)
    : m_scene(&scene),
      m_config(std::move(config)),
      m_cache(m_config.sceneFile.empty() ? std::filesystem::path() : m_config.cacheFolder)
{
}

NavigationService::~NavigationService()
{
    // Agents can outlive the service (a scene drops its services first); none
    // may keep a seat number in a crowd that is gone.
    for (Entry& e : m_agents)
        if (NavAgent* agent = e.agent.get())
            agent->leftCrowd();
}

NavigationService& NavigationService::of(Scene& scene)
{
    if (NavigationService* nav = find(scene))
        return *nav;
    return scene.addService<NavigationService>(scene);
}

NavigationService* NavigationService::find(const Scene& scene) { return scene.service<NavigationService>(); }

void NavigationService::bake()
{
    if (m_bakeTried)
        return;
    m_bakeTried = true;
    const NavBuildSettings settings = sceneSettings();
    const NavGeometry geometry = collectStaticGeometry(*m_scene, settings.layerMask);
    m_mesh = m_cache.obtain(m_config.sceneFile, geometry, settings);
    makeCrowd();
}

// The run's settings, less the layers the scene's data leaves out. Read at the
// bake, not at construction: the service is installed before the scene loads.
NavBuildSettings NavigationService::sceneSettings() const
{
    NavBuildSettings settings = m_config.settings;
    if (const NavMeshSettings* scene = NavMeshSettings::find(*m_scene))
        settings.layerMask &= ~scene->ignoredLayers;
    return settings;
}

void NavigationService::rebake()
{
    m_bakeTried = false;
    bake();
}

void NavigationService::makeCrowd()
{
    for (Entry& e : m_agents)
        freeSlot(e);
    m_crowd.reset();
    if (!m_mesh)
        return;
    m_crowd.reset(dtAllocCrowd());
    if (!m_crowd || !m_crowd->init(m_config.maxAgents, m_config.maxAgentRadius, &m_mesh->detour())) {
        Log::error("cannot set up the navigation crowd");
        m_crowd.reset();
        return;
    }
    // Detour's default avoidance tries some 75 velocities per agent and update
    // (7 directions, 2 rings, 5 refining passes); 22 (5, 2, 2) steer a walking
    // townsperson round the others as well.
    dtObstacleAvoidanceParams avoidance = *m_crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = kAvoidanceAdaptiveDivs;
    avoidance.adaptiveDepth = kAvoidanceAdaptiveDepth;
    m_crowd->setObstacleAvoidanceParams(0, &avoidance);
    // Copied: placing may warn, and warnings may run game code.
    const auto agents = m_agents;
    for (const Entry& e : agents)
        if (NavAgent* agent = e.agent.get())
            if (auto p = m_mesh->nearestPoint(agent->transform().position() - Vec3(0, agent->baseOffset, 0),
                                              kSnapHalfExtents))
                place(*agent, *p);
}

void NavigationService::physicsStep(Scene& /*scene*/, float fixedDeltaTime)
{
    bake();
    std::erase_if(m_agents, [this](Entry& e) {
        if (e.agent)
            return false;
        freeSlot(e);  // removed without disabled(): free its seat
        return true;
    });
    if (!m_crowd)
        return;
    for (Entry& e : m_agents)
        e.agent->beforeStep();
    m_crowd->update(fixedDeltaTime, nullptr);
    for (Entry& e : m_agents)
        e.agent->afterStep(fixedDeltaTime, fixedDeltaTime);
}

void NavigationService::addAgent(NavAgent& agent)
{
    if (entryOf(agent))
        return;
    m_agents.push_back({agent.ref<NavAgent>(), -1});
    if (!m_bakeTried)
        return;  // placed when the mesh is made
    if (m_mesh)
        if (auto p = m_mesh->nearestPoint(agent.transform().position() - Vec3(0, agent.baseOffset, 0),
                                          kSnapHalfExtents))
            place(agent, *p);
}

void NavigationService::removeAgent(NavAgent& agent)
{
    if (Entry* e = entryOf(agent)) {
        freeSlot(*e);
        m_agents.erase(m_agents.begin() + (e - m_agents.data()));
    }
}

bool NavigationService::place(NavAgent& agent, const Vec3& p)
{
    Entry* e = entryOf(agent);
    if (!e || !m_crowd)
        return false;
    freeSlot(*e);
    dtCrowdAgentParams params{};
    agent.fillParameters(params);
    const int slot = m_crowd->addAgent(&p.x, &params);
    if (slot < 0) {
        if (!m_warnedFull)
            Log::warning("the navigation crowd is full; agents beyond " + std::to_string(m_config.maxAgents) +
                             " stand still",
                         agent.object().path());
        m_warnedFull = true;
        return false;
    }
    e->slot = slot;
    agent.enteredCrowd(*this, slot);
    return true;
}

bool NavigationService::nudge(int slot, const Vec3& p)
{
    dtCrowdAgent* agent = m_crowd && slot >= 0 ? m_crowd->getEditableAgent(slot) : nullptr;
    if (!agent || !agent->active || agent->state != DT_CROWDAGENT_STATE_WALKING)
        return false;
    if (!agent->corridor.movePosition(&p.x, &m_mesh->query(), m_crowd->getFilter(0)))
        return false;
    dtVcopy(agent->npos, agent->corridor.getPos());
    agent->boundary.reset();  // its neighbourhood is looked up again from there
    return true;
}

void NavigationService::freeSlot(Entry& entry)
{
    if (entry.slot < 0)
        return;
    if (m_crowd)
        m_crowd->removeAgent(entry.slot);
    entry.slot = -1;
    if (NavAgent* agent = entry.agent.get())
        agent->leftCrowd();
}

NavigationService::Entry* NavigationService::entryOf(const NavAgent& agent)
{
    auto it = std::find_if(m_agents.begin(), m_agents.end(), [&](const Entry& e) { return e.agent.get() == &agent; });
    return it == m_agents.end() ? nullptr : &*it;
}

} // namespace torvel
