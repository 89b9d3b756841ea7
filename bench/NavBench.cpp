// Cost of navigation: the Recast build of a town-sized mesh (design target
// about 0.3 s for 300 m) through our builder and as Recast's plain pipeline
// with the same settings; Detour's crowd moving 200 agents through it (about
// 0.6 ms a step), set up as our navigation service sets it up (its size,
// agent radius and avoidance sampling, our agents' parameters); and the same
// crowd driven through the scene, NavAgent write-back included.
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavigationService.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Scene.h"

#include <DetourAlloc.h>
#include <DetourCrowd.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

using namespace torvel;

// 300 m over 30 m blocks gives 10 blocks a side and 100 buildings. layTown and crossing both cut
// this quotient to an int, so the size should stay a whole multiple of kBlock, or a strip of bare
// ground is left along two sides.
constexpr float kTownSize = 300.0f;
constexpr float kBlock = 30.0f;       // a block and its street
constexpr float kBuilding = 22.0f;    // leaves 8 m streets
// Twice the number of crossings: agents k and k + 100 share a start, and since (k + 100) * 7 + 3
// differs by 700, they share a goal as well. No agent's goal is its own start.
constexpr int kAgents = 200;

// Hands each box to the callback as centre and full size, so one layout serves both the raw
// geometry and the scene's colliders. The ground comes first, its top at y = 0.
template <class AddBox>
void layTown(AddBox&& addBox)
{
    addBox(Vec3(0, -0.5f, 0), Vec3(kTownSize, 1, kTownSize));
    const int blocks = static_cast<int>(kTownSize / kBlock);
    for (int i = 0; i < blocks; ++i)
        for (int j = 0; j < blocks; ++j) {
            // The half steps centre a building in its block: for i = 0 x is -150 + 15 = -135, so
            // the walls stand at -146 and -124 and the next building starts at -116, across 8 m of
            // street.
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
    // k counts along x first, then z, and starts over after 100. For k = 12, i = 2 and j = 1,
    // which gives (-89, 0, -119). The added metre keeps the first row and column off the very edge
    // of the ground, and still leaves 3 m to the nearest wall.
    const int blocks = static_cast<int>(kTownSize / kBlock);
    const int i = k % blocks;
    const int j = (k / blocks) % blocks;
    return Vec3(-kTownSize / 2 + kBlock * i + 1.0f, 0.0f, -kTownSize / 2 + kBlock * j + 1.0f);
}

void BM_RecastBuildTown(benchmark::State& state)
{
    // Made once outside the loop, so the time covers the build and the release of its result but
    // not the laying of boxes.
    const NavGeometry town = townGeometry();
    for (auto _ : state) {
        auto data = NavMeshBuilder::build(town, NavBuildSettings{});
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_RecastBuildTown)->Unit(benchmark::kMillisecond);

// Deleter for Recast's objects, which must go back through the rcFree function matching their
// rcAlloc call, not through delete. The function is a template argument, so the pointer stores
// nothing extra.
template <class T, void (*Free)(T*)>
struct RecastFree {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using RecastOwned = std::unique_ptr<T, RecastFree<T, Free>>;

// Recast's pipeline as its own sample runs it, one tile, on the very
// configuration our builder voxelises with; the result is Detour tile data,
// as ours.
int plainRecastBuild(const NavGeometry& town, const NavBuildSettings& s)
{
    // false turns off the context's logging and timers, which would otherwise add to the measured
    // time.
    rcContext ctx(false);
    rcConfig cfg;
    NavMeshBuilder::recastConfig(town, s, cfg);

    RecastOwned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
    // Must start as RC_NULL_AREA: the marking below only sets triangles flat enough to walk on and
    // leaves the steeper ones as they were.
    std::vector<unsigned char> areas(static_cast<std::size_t>(town.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, town.vertices.data(), town.vertexCount(),
                            town.triangles.data(), town.triangleCount(), areas.data());
    rcRasterizeTriangles(&ctx, town.vertices.data(), town.vertexCount(), town.triangles.data(), areas.data(),
                         town.triangleCount(), *solid, cfg.walkableClimb);
    // The filters change the walkable marks of the solid spans, so they have to run before the
    // compact heightfield is built, which takes over only spans still marked walkable.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    RecastOwned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
    // Nothing below reads the solid field, so its memory goes back before the later stages
    // allocate theirs.
    solid.reset();
    // Shrinks the walkable area by the agent's radius, so that an agent's centre may go right up
    // to the mesh edge. It has to come before the distance field, from which the regions are
    // grown.
    rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
    rcBuildDistanceField(&ctx, *chf);
    // The border size is 0 because the single tile has no neighbours to join.
    rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
    RecastOwned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
    RecastOwned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
    RecastOwned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    // Samples heights from the compact field again, which is why chf has to live this long.
    rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);

    // Recast leaves the flags at zero, and Detour's query filter passes only polygons that share a
    // flag bit with it. Any nonzero value makes them walkable.
    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = 1;
    // Zeroed, so whatever is not set below, such as off-mesh links and tile coordinates, counts as
    // none or 0.
    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in metres and come from the settings; the fields of the same names in cfg
    // are counted in cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    dtCreateNavMeshData(&params, &data, &size);
    // Detour allocated the tile data with its own allocator, so it is released by dtFree.
    dtFree(data);
    return pmesh->npolys;
}

void BM_RecastBuildTownPlain(benchmark::State& state)
{
    const NavGeometry town = townGeometry();
    int polygons = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(polygons = plainRecastBuild(town, NavBuildSettings{}));
    // Shows how large a mesh was built, so that a change in time can be told from a change in the
    // result.
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_RecastBuildTownPlain)->Unit(benchmark::kMillisecond);

void BM_DetourCrowd200(benchmark::State& state)
{
    auto mesh = NavMesh::fromData(*NavMeshBuilder::build(townGeometry(), NavBuildSettings{}));
    const NavigationConfig ours;
    dtCrowd* crowd = dtAllocCrowd();
    crowd->init(ours.maxAgents, ours.maxAgentRadius, &mesh->detour());
    // Copies slot 0, changes two fields and writes it back, so the other avoidance values stay at
    // Detour's defaults.
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    avoidance.adaptiveDivs = NavigationService::kAvoidanceAdaptiveDivs;
    avoidance.adaptiveDepth = NavigationService::kAvoidanceAdaptiveDepth;
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    for (int k = 0; k < kAgents; ++k) {
        dtCrowdAgentParams params{};
        // A NavAgent outside any scene, used only to fill in the parameters our agents start with.
        NavAgent defaults;
        defaults.fillParameters(params);
        const Vec3 from = crossing(k);
        const int slot = crowd->addAgent(&from.x, &params);
        dtPolyRef ref = 0;
        Vec3 to(0.0f);
        const Vec3 goal = crossing(k * 7 + 3);
        // A move request needs a polygon and a point on it, so the goal is first snapped to the
        // mesh. Agent 0 heads for crossing(3), at (-59, 0, -149).
        mesh->query().findNearestPoly(&goal.x, crowd->getQueryHalfExtents(), crowd->getFilter(0), &ref, &to.x);
        crowd->requestMoveTarget(slot, ref, &to.x);
    }
    for (int i = 0; i < 50; ++i)
        crowd->update(0.02f, nullptr);  // past the first path requests
    for (auto _ : state)
        crowd->update(0.02f, nullptr);
    // Counts agents with more than 0.1 m/s of horizontal speed after the last step. A low figure
    // means the timed steps were partly spent on a crowd standing still.
    int moving = 0;
    for (int k = 0; k < kAgents; ++k)
        moving += std::hypot(crowd->getAgent(k)->vel[0], crowd->getAgent(k)->vel[2]) > 0.1f ? 1 : 0;
    state.counters["moving"] = moving;
    // Freed by hand while mesh is still alive, since the crowd's queries point into it.
    dtFreeCrowd(crowd);
}
// Both crowds time the same 10 s of walking, so they end as they began: under way.
constexpr int kCrowdSteps = 500;
BENCHMARK(BM_DetourCrowd200)->Unit(benchmark::kMicrosecond)->Iterations(kCrowdSteps);

void BM_SceneAgents200(benchmark::State& state)
{
    Scene scene;
    layTown([&](const Vec3& c, const Vec3& s) {
        SceneObject& o = scene.createObject("Box");
        o.transform().setPosition(c);
        o.addComponent<BoxCollider>().size = s;
    });
    // bake is given no geometry, so the boxes must already be in the scene.
    NavigationService::of(scene).bake();
    std::vector<NavAgent*> agents;
    for (int k = 0; k < kAgents; ++k) {
        SceneObject& o = scene.createObject("Person");
        o.transform().setPosition(crossing(k));
        agents.push_back(&o.addComponent<NavAgent>());
    }
    // Goals are the same as in the plain crowd, and are set only once all agents stand in place.
    for (int k = 0; k < kAgents; ++k)
        agents[static_cast<std::size_t>(k)]->SetDestination(crossing(k * 7 + 3));
    scene.runFrames(50, 0.02f);
    for (auto _ : state)
        scene.runFrame(0.02f);
    // Same threshold as the plain crowd's counter, so the two can be compared.
    int moving = 0;
    for (const NavAgent* agent : agents)
        moving += glm::length(Vec2(agent->velocity().x, agent->velocity().z)) > 0.1f ? 1 : 0;
    state.counters["moving"] = moving;
}
BENCHMARK(BM_SceneAgents200)->Unit(benchmark::kMicrosecond)->Iterations(kCrowdSteps);

} // namespace
