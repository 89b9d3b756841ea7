/*
 * Returns a scene's navigation mesh, loading stored tile bytes where it can and building them
 * where it cannot. obtain() drives the rest: it derives a key from the inputs, lets read() fetch
 * bytes stored under that key, falls through to the builder if loading fails at any point, and has
 * write() store the fresh bytes. The file is located by scene path alone while the key inside
 * decides whether it still applies, so a changed scene overwrites its old file instead of adding
 * another.
 */
#include "platform/nav/NavMeshCache.h"

#include "platform/core/Log.h"
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace torvel {
namespace {

constexpr std::array<char, 8> kMagic = {'T', 'V', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t kFormatVersion = 1;
// A solo tile of a large town is a few megabytes; anything claiming far more
// is a damaged header, not a mesh.
constexpr std::uint64_t kMaxPayload = 512ull * 1024 * 1024;

// Stored and loaded as raw memory in the machine's own byte order. A change to the fields or their
// order needs a new kFormatVersion, or older files would be read with the wrong layout.
struct CacheHeader {
    std::array<char, 8> magic = kMagic;
    std::uint32_t formatVersion = kFormatVersion;
    std::uint32_t detourVersion = DT_NAVMESH_VERSION;
    std::uint64_t key = 0;
    std::uint64_t payloadSize = 0;
    std::uint64_t payloadHash = 0;
};

// Gives 0 when the time cannot be read, so a key can still be formed and the other inputs alone
// tell builds apart.
std::int64_t modificationTime(const std::filesystem::path& file)
{
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    return ec ? 0 : static_cast<std::int64_t>(stamp.time_since_epoch().count());
}

std::uint64_t cacheKey(const std::filesystem::path& sceneFile, const NavGeometry& geometry,
                       const NavBuildSettings& settings)
{
    const std::string path = sceneFile.lexically_normal().generic_string();
    std::uint64_t h = fnv1a(path.data(), path.size());
    const std::int64_t stamp = modificationTime(sceneFile);
    // Every part is widened to 64 bits so that the array holds no padding bytes, which could make
    // equal inputs hash differently.
    const std::uint64_t parts[] = {static_cast<std::uint64_t>(stamp), geometry.hash(), settings.hash(),
                                   static_cast<std::uint64_t>(DT_NAVMESH_VERSION)};
    return fnv1a(parts, sizeof parts, h);
}

std::string hex(std::uint64_t value)
{
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << value;
    return out.str();
}

} // namespace

NavMeshCache::NavMeshCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

std::filesystem::path NavMeshCache::defaultFolder()
{
    // A variable that is set but empty counts as unset. The empty path at the end makes obtain()
    // skip both reading and writing.
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "torvel" / "navmesh";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "torvel" / "navmesh";
    return {};
}

std::filesystem::path NavMeshCache::fileFor(const std::filesystem::path& sceneFile) const
{
    const std::string path = sceneFile.lexically_normal().generic_string();
    // The stem is for people, the hash keeps names apart: a/town.scene and b/town.scene share the
    // stem "town" but hash different paths.
    return m_folder / (sceneFile.stem().string() + "-" + hex(fnv1a(path.data(), path.size())) + ".navmesh");
}

std::unique_ptr<NavMesh> NavMeshCache::obtain(const std::filesystem::path& sceneFile, const NavGeometry& geometry,
                                              const NavBuildSettings& settings)
{
    const bool cached = !m_folder.empty();
    const std::uint64_t key = cacheKey(sceneFile, geometry, settings);
    if (cached)
        if (auto data = read(fileFor(sceneFile), key))
            if (auto mesh = NavMesh::fromData(std::move(*data))) {
                ++m_reuses;
                return mesh;
            }
    // Reached with caching off, on a miss, and when Detour data that passed read() still gives no
    // mesh. Failed builds are counted too, and since nothing is stored for them the next call
    // builds again.
    ++m_builds;
    std::string whyNot;
    auto data = NavMeshBuilder::build(geometry, settings, &whyNot);
    if (!data) {
        Log::warning("no navigation mesh: " + whyNot, sceneFile.string());
        return nullptr;
    }
    // Must come before the return below, which moves the bytes out of data.
    if (cached)
        write(fileFor(sceneFile), key, *data);
    return NavMesh::fromData(std::move(*data));
}

std::optional<std::vector<unsigned char>> NavMeshCache::read(const std::filesystem::path& file,
                                                             std::uint64_t key) const
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    CacheHeader header;
    in.read(reinterpret_cast<char*>(&header), sizeof header);
    const CacheHeader expected;
    // The size is bounded here, before it is used to allocate the buffer. These mismatches are
    // silent, as is a stale key; only a bad payload is logged as damage.
    if (!in || header.magic != kMagic || header.formatVersion != kFormatVersion ||
        header.detourVersion != expected.detourVersion || header.payloadSize == 0 ||
        header.payloadSize > kMaxPayload)
        return std::nullopt;
    if (header.key != key)
        return std::nullopt;  // stale: the scene or its geometry changed
    std::vector<unsigned char> data(header.payloadSize);
    in.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    // A short file fails the read, a long one fails the end-of-file test, and altered bytes of the
    // right length fail the hash.
    if (!in || in.peek() != std::ifstream::traits_type::eof() ||
        fnv1a(data.data(), data.size()) != header.payloadHash) {
        Log::warning("navigation cache file is damaged; rebuilding", file.string());
        return std::nullopt;
    }
    return data;
}

void NavMeshCache::write(const std::filesystem::path& file, std::uint64_t key,
                         const std::vector<unsigned char>& data) const
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written aside and renamed, so a crash mid-write leaves the old file or
    // none, never half of one under the real name.
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The enclosing block closes the stream before the rename. If the folder could not be
        // created, opening fails and the check on out below reports it.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        CacheHeader header;
        header.key = key;
        header.payloadSize = data.size();
        header.payloadHash = fnv1a(data.data(), data.size());
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) {
            Log::warning("cannot write the navigation cache", temporary.string());
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, file, ec);
    if (ec)
        Log::warning("cannot store the navigation cache: " + ec.message(), file.string());
}

} // namespace torvel
