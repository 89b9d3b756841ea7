/*
 * Turns serialised tile bytes into a Detour mesh with its query and filter, and answers point and
 * distance lookups on them. An object leaves fromData only once each of these is set up, so the
 * lookups use them unchecked. Lookups first snap their points to a polygon, and a zero polygon
 * reference means none was in reach. Path searches share the one query's node pool, so two of them
 * must not run on the same NavMesh at once, const or not.
 */
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <cstring>

namespace torvel {
namespace {

constexpr int kMaxPathPolys = 1024;
constexpr int kMaxStraightPoints = 256;

} // namespace

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

std::unique_ptr<NavMesh> NavMesh::fromData(std::vector<unsigned char> data)
{
    if (data.empty())
        return nullptr;
    std::unique_ptr<NavMesh> nav(new NavMesh());
    nav->m_mesh.reset(dtAllocNavMesh());
    nav->m_query.reset(dtAllocNavMeshQuery());
    if (!nav->m_mesh || !nav->m_query)
        return nullptr;
    // Detour keeps a tile's bytes and frees them with the mesh, so it gets its
    // own copy; ours stays for the cache.
    auto* tile = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!tile)
        return nullptr;
    std::memcpy(tile, data.data(), data.size());
    // The mesh takes over the tile only when init succeeds; after a failure it is still ours to
    // free.
    if (dtStatusFailed(nav->m_mesh->init(tile, static_cast<int>(data.size()), DT_TILE_FREE_DATA))) {
        dtFree(tile);
        return nullptr;
    }
    // The query keeps a pointer to the mesh. m_query is declared after m_mesh and so is destroyed
    // before it.
    if (dtStatusFailed(nav->m_query->init(nav->m_mesh.get(), kQueryNodes)))
        return nullptr;
    nav->m_filter = std::make_unique<dtQueryFilter>();
    nav->m_data = std::move(data);
    return nav;
}

// Defaulted here because deleting m_filter needs the complete dtQueryFilter, which the header only
// declares.
NavMesh::~NavMesh() = default;

int NavMesh::polygonCount() const
{
    int count = 0;
    const dtNavMesh& mesh = *m_mesh;
    for (int i = 0; i < mesh.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = mesh.getTile(i); tile && tile->header)
            count += tile->header->polyCount;
    return count;
}

std::optional<Vec3> NavMesh::nearestPoint(const Vec3& p, const Vec3& halfExtents) const
{
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    // A search that finds no polygon can still report success, hence the separate test of ref.
    if (dtStatusFailed(m_query->findNearestPoly(&p.x, &halfExtents.x, m_filter.get(), &ref, &nearest.x)) || !ref)
        return std::nullopt;
    return nearest;
}

std::optional<float> NavMesh::pathLength(const Vec3& a, const Vec3& b, const Vec3& halfExtents) const
{
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    Vec3 start(0.0f);
    Vec3 end(0.0f);
    // The status can be ignored: both references start at zero and are tested below.
    m_query->findNearestPoly(&a.x, &halfExtents.x, m_filter.get(), &startRef, &start.x);
    m_query->findNearestPoly(&b.x, &halfExtents.x, m_filter.get(), &endRef, &end.x);
    if (!startRef || !endRef)
        return std::nullopt;
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtStatus status =
        m_query->findPath(startRef, endRef, &start.x, &end.x, m_filter.get(), polys.data(), &polyCount, kMaxPathPolys);
    // A partial path ends at the polygon closest to b, and its length would pass for that of a
    // complete walk.
    if (dtStatusFailed(status) || dtStatusDetail(status, DT_PARTIAL_RESULT) || polyCount == 0)
        return std::nullopt;
    std::array<float, kMaxStraightPoints * 3> points{};
    int pointCount = 0;
    m_query->findStraightPath(&start.x, &end.x, polys.data(), polyCount, points.data(), nullptr, nullptr,
                              &pointCount, kMaxStraightPoints);
    // Adds up straight lines between the path's corners: (0,0,0), (3,0,4), (3,0,10) gives 5 + 6 =
    // 11. A single point gives 0.
    float length = 0.0f;
    for (int i = 1; i < pointCount; ++i)
        length += glm::distance(Vec3(points[3 * i - 3], points[3 * i - 2], points[3 * i - 1]),
                                Vec3(points[3 * i], points[3 * i + 1], points[3 * i + 2]));
    return length;
}

} // namespace torvel
