// Cost of navigation: the Recast build of a town-sized mesh (design target
// about 0.3 s for 300 m), Detour's crowd moving 200 agents through it (about
// 0.6 ms a step), and the same crowd driven through the scene, NavAgent
// write-back included.
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

#include <DetourCrowd.h>
#include <benchmark/benchmark.h>

namespace {

using namespace torvel;

constexpr float kTownSize = 300.0f;
constexpr float kBlock = 30.0f;       // a block and its street
constexpr float kBuilding = 22.0f;    // leaves 8 m streets
constexpr int kAgents = 200;

template <class AddBox>
void layTown(AddBox&& addBox)
{
    addBox(Vec3(0, -0.5f, 0), Vec3(kTownSize, 1, kTownSize));
    const int blocks = static_cast<int>(kTownSize / kBlock);
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            const Vec3 c(-kTownSize / 2 + kBlock * (i + 0.5f), 4.0f, -kTownSize / 2 + kBlock * (j + 0.5f));
            addBox(c, Vec3(kBuilding, 8.0f, kBuilding));
        }
}

NavGeometry townGeometry()
{
    NavGeometry g;
    layTown([&](const Vec3& c, const Vec3& s) { g.addBox(c, s); });
    return g;
}

// The street crossing number k, spread over the town.
Vec3 crossing(int k)
{
    const int blocks = static_cast<int>(kTownSize / kBlock);
    const int i = k % blocks;
    const int j = (k / blocks) % blocks;
    return Vec3(-kTownSize / 2 + kBlock * i + 1.0f, 0.0f, -kTownSize / 2 + kBlock * j + 1.0f);
}

void BM_RecastBuildTown(benchmark::State& state)
{
    const NavGeometry town = townGeometry();
    for (auto _ : state) {
        auto data = NavMeshBuilder::build(town, NavBuildSettings{});
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_RecastBuildTown)->Unit(benchmark::kMillisecond);

void BM_DetourCrowd200(benchmark::State& state)
{
    auto mesh = NavMesh::fromData(*NavMeshBuilder::build(townGeometry(), NavBuildSettings{}));
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(kAgents, 1.0f, &mesh->detour());
    for (int k = 0; k < kAgents; ++k) {
        dtCrowdAgentParams params{};
        NavAgent defaults;
        defaults.fillParameters(params);
        const Vec3 from = crossing(k);
        const int slot = crowd->addAgent(&from.x, &params);
        dtPolyRef ref = 0;
        Vec3 to(0.0f);
        const Vec3 goal = crossing(k * 7 + 3);
        mesh->query().findNearestPoly(&goal.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, &to.x);
        crowd->requestMoveTarget(slot, ref, &to.x);
    }
    for (int i = 0; i < 50; ++i)
        crowd->update(0.02f, nullptr);  // past the first path requests
    for (auto _ : state)
        crowd->update(0.02f, nullptr);
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_DetourCrowd200)->Unit(benchmark::kMicrosecond);

void BM_SceneAgents200(benchmark::State& state)
{
    Scene scene;
    layTown([&](const Vec3& c, const Vec3& s) {
        SceneObject& o = scene.createObject("Box");
        o.transform().setPosition(c);
        o.addComponent<BoxCollider>().size = s;
    });
    NavigationService::of(scene).bake();
    std::vector<NavAgent*> agents;
    for (int k = 0; k < kAgents; ++k) {
        SceneObject& o = scene.createObject("Person");
        o.transform().setPosition(crossing(k));
        agents.push_back(&o.addComponent<NavAgent>());
    }
    for (int k = 0; k < kAgents; ++k)
        agents[static_cast<std::size_t>(k)]->SetDestination(crossing(k * 7 + 3));
    scene.runFrames(50, 0.02f);
    for (auto _ : state)
        scene.runFrame(0.02f);
}
BENCHMARK(BM_SceneAgents200)->Unit(benchmark::kMicrosecond);

} // namespace
