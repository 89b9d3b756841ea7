/*
 * Builds the bytes of a single-tile Detour mesh from a triangle soup. The settings become a Recast
 * configuration in cells, the soup is voxelised and split into regions, and the regions are traced
 * into contours, joined into polygons, given height detail and serialised. Each stage reads the
 * result of the one before, and the compact heightfield is needed again for the height detail. The
 * first stage to fail ends the build with a reason, and the intermediate results free themselves.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <memory>

namespace torvel {
namespace {

// Detour's default query filter skips a polygon that has no flag set, so walkable polygons need at
// least one.
constexpr unsigned short kWalkFlag = 1;
// The most vertices Detour allows in a polygon.
constexpr int kVertsPerPoly = 6;
constexpr int kMaxGridCells = 0xffff;

// One overload for each Recast type, so that an early return frees whatever has been allocated by
// then.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Lets a failing stage report and return in one statement; whyNot may be null when the caller
// wants no reason.
std::optional<std::vector<unsigned char>> fail(std::string* whyNot, const char* reason)
{
    if (whyNot)
        *whyNot = reason;
    return std::nullopt;
}

rcConfig makeConfig(const NavGeometry& geometry, const NavBuildSettings& s)
{
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounded so that the agent is never taken for smaller or more agile than it is: height and
    // radius go up, climb goes down. With 0.1 m cell height and 0.3 m cells, 1.8 m of height is 18
    // cells, a 0.45 m climb is 4 and a 0.4 m radius is 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / s.cellSize);
    cfg.maxSimplificationError = s.maxSimplificationError;
    // Both region sizes are areas in cells, not edge lengths: 64 cells of 0.3 m cover 5.76 m².
    cfg.minRegionArea = s.minRegionCells;
    cfg.mergeRegionArea = s.mergeRegionCells;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    // The settings count in cells, Recast wants metres: 6 cells of 0.3 m are 1.8 m. Zero turns the
    // sampling of polygon interiors off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;
    Vec3 min;
    Vec3 max;
    geometry.bounds(min, max);
    // Headroom above the highest surface, so a person standing on it fits.
    max.y += s.agentHeight;
    // Recast rounds span tops up to whole cells; a surface exactly on a cell
    // boundary (most floors, laid out in round numbers) would gain a whole
    // cell from float error alone. A hair of lift on the origin keeps it there.
    min.y += s.cellHeight * 0.01f;
    rcVcopy(cfg.bmin, &min.x);
    rcVcopy(cfg.bmax, &max.x);
    // Needs the bounds and cell size set above. It rounds to the nearest cell, so geometry
    // narrower than half a cell gets a width or height of 0, which build() turns away.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Returns null when a Recast step fails. The solid heightfield is only a stage on the way and is
// freed on return.
RecastPtr<rcCompactHeightfield> voxelise(rcContext& ctx, const rcConfig& cfg, const NavGeometry& geometry)
{
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Triangles start out as not walkable, and the marking below changes only those within the
    // slope limit. The steep ones are rasterised too, since they still block the way.
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.triangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.vertices.data(), geometry.vertexCount(),
                            geometry.triangles.data(), geometry.triangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.vertices.data(), geometry.vertexCount(), geometry.triangles.data(),
                              areas.data(), geometry.triangleCount(), *solid, cfg.walkableClimb))
        return nullptr;
    // Low obstacles come first: they make a kerb within climbing height walkable, and the next two
    // filters then take away ledges and places without headroom, kerbs included.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
        return nullptr;
    // Erosion keeps the agent's centre a radius away from walls and edges. It has to precede the
    // distance field, which the region split reads in turn. The border size is 0 because there are
    // no neighbouring tiles to overlap.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact) || !rcBuildDistanceField(&ctx, *compact) ||
        !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;
    return compact;
}

std::optional<std::vector<unsigned char>> toDetour(const rcConfig& cfg, const NavBuildSettings& s,
                                                   rcPolyMesh& polys, const rcPolyMeshDetail& detail)
{
    // Moves Recast's walkable mark over to what Detour reads: area 0 and the walk flag. Polygons
    // of another area would keep their flags as they are.
    for (int i = 0; i < polys.npolys; ++i)
        if (polys.areas[i] == RC_WALKABLE_AREA) {
            polys.areas[i] = 0;
            polys.flags[i] = kWalkFlag;
        }
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    // These three are in metres, unlike their namesakes in cfg, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* raw = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &raw, &size))
        return std::nullopt;
    // Detour allocated the buffer, so it is copied into a vector and given back through dtFree.
    std::vector<unsigned char> data(raw, raw + size);
    dtFree(raw);
    return data;
}

} // namespace

// Gives the same configuration that build() works with. The geometry must not be empty, as its
// bounds set the grid.
void NavMeshBuilder::recastConfig(const NavGeometry& geometry, const NavBuildSettings& settings, rcConfig& config)
{
    config = makeConfig(geometry, settings);
}

std::optional<std::vector<unsigned char>> NavMeshBuilder::build(const NavGeometry& geometry,
                                                                const NavBuildSettings& settings, std::string* whyNot)
{
    if (geometry.empty())
        return fail(whyNot, "no geometry");
    // False switches off Recast's logging and timers.
    rcContext ctx(false);
    const rcConfig cfg = makeConfig(geometry, settings);
    // Tested before voxelising, which allocates by grid size. At 0.3 m a cell, the upper limit of
    // 65535 cells is about 19.6 km along either axis.
    if (cfg.width < 1 || cfg.height < 1)
        return fail(whyNot, "the geometry covers no ground area");
    // Detour stores a tile's vertices as 16-bit cell coordinates.
    if (cfg.width > kMaxGridCells || cfg.height > kMaxGridCells)
        return fail(whyNot, "the geometry is too wide for one tile at this cell size");
    RecastPtr<rcCompactHeightfield> compact = voxelise(ctx, cfg, geometry);
    if (!compact)
        return fail(whyNot, "Recast could not voxelise the geometry");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail(whyNot, "Recast could not trace region contours");
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
        return fail(whyNot, "Recast could not build polygons");
    // Recast does not count an empty result as a failure. It comes about when the ground is too
    // steep, too low or eroded away.
    if (polys->npolys == 0)
        return fail(whyNot, "no walkable surface");
    RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return fail(whyNot, "Recast could not build height detail");
    // Changes the areas and flags of polys in place, so it comes after the last Recast stage.
    auto data = toDetour(cfg, settings, *polys, *detail);
    if (!data)
        return fail(whyNot, "Detour refused the polygons (too many vertices for one tile?)");
    return data;
}

} // namespace torvel
