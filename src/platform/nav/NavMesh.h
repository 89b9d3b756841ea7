#pragma once
// A built Detour navigation mesh: owns the dtNavMesh, the serialised tile data
// it was made from (what the cache stores) and a query object for lookups that
// are not an agent's (snapping a destination, test probes). Made only from data
// that Detour accepted, so a NavMesh in hand is always usable.
#include "platform/core/Math.h"

#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace torvel {

class NavMesh {
public:
    static constexpr int kQueryNodes = 2048;

    // Nothing when Detour refuses the data (wrong magic or version, truncated).
    static std::unique_ptr<NavMesh> fromData(std::vector<unsigned char> data);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    dtNavMesh& detour() { return *m_mesh; }
    dtNavMeshQuery& query() { return *m_query; }
    const dtQueryFilter& filter() const { return *m_filter; }
    const std::vector<unsigned char>& data() const { return m_data; }
    int polygonCount() const;

    // The closest point on the mesh within halfExtents of p.
    std::optional<Vec3> nearestPoint(const Vec3& p, const Vec3& halfExtents) const;
    // Length of the shortest walk from a to b along the mesh; nothing when
    // either end is off the mesh or the walk does not reach b.
    std::optional<float> pathLength(const Vec3& a, const Vec3& b, const Vec3& halfExtents) const;

private:
    NavMesh() = default;

    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };
    std::vector<unsigned char> m_data;
    std::unique_ptr<dtNavMesh, DetourDeleter> m_mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> m_query;
    std::unique_ptr<dtQueryFilter> m_filter;
};

} // namespace torvel
