#pragma once
// Keeps built navigation meshes on disk so that a second start of the same
// scene skips the Recast build. One file per scene file, named from a hash of
// its path; its header holds a key (scene path, the scene file's modification
// time, the geometry's hash, the build settings, Detour's data version) and a
// hash of the payload. A file whose key differs is stale, one whose checks fail
// is corrupt: either way the mesh is rebuilt and the file rewritten, never
// handed to Detour unchecked. File trouble is logged and only costs a rebuild.
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/nav/NavMesh.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace torvel {

class NavMeshCache {
public:
    // An empty folder turns the cache off: every obtain builds.
    explicit NavMeshCache(std::filesystem::path folder);

    // $XDG_CACHE_HOME/torvel/navmesh, else ~/.cache/torvel/navmesh; empty when
    // neither variable is set.
    static std::filesystem::path defaultFolder();

    // The mesh for this scene and geometry, from the cache when it holds a good
    // one, else built (and stored). Nothing when the geometry has no walkable
    // surface.
    std::unique_ptr<NavMesh> obtain(const std::filesystem::path& sceneFile, const NavGeometry& geometry,
                                    const NavBuildSettings& settings);

    const std::filesystem::path& folder() const { return m_folder; }
    std::filesystem::path fileFor(const std::filesystem::path& sceneFile) const;
    int buildCount() const { return m_builds; }
    int reuseCount() const { return m_reuses; }

private:
    std::optional<std::vector<unsigned char>> read(const std::filesystem::path& file, std::uint64_t key) const;
    void write(const std::filesystem::path& file, std::uint64_t key, const std::vector<unsigned char>& data) const;

    std::filesystem::path m_folder;
    int m_builds = 0;
    int m_reuses = 0;
};

} // namespace torvel
