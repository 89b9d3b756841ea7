/*
 * Asks a navigation mesh cache for the same scene again and again and uses its build and reuse
 * counters to tell a stored mesh from a new build. The fixture holds the scene file, the geometry
 * and a temporary folder, and its helper opens a new cache over that folder on each call, so no
 * cache object lives from one call to the next. Order matters: a first call fills the folder, then
 * the file or an input is changed, and the next call's count shows how the cache answered.
 */
#include "platform/nav/NavMeshCache.h"

#include "platform/nav/NavTestWorld.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

class NavMeshCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before a cache reads its path.
        std::ofstream(m_sceneFile) << "{\"objects\": []}";
    }

    // Acts as one program start. The counter belongs to a cache made in this call, and builds is
    // overwritten, not added to, so 0 means this call built nothing.
    std::unique_ptr<NavMesh> obtainWithFreshCache(int& builds)
    {
        NavMeshCache cache(m_dir.path() / "cache");
        auto mesh = cache.obtain(m_sceneFile, m_geometry, NavBuildSettings{});
        builds = cache.buildCount();
        return mesh;
    }

    // Must name the same folder as obtainWithFreshCache, or the damage would land on a file that
    // the next start never opens.
    std::filesystem::path cacheFile() const { return NavMeshCache(m_dir.path() / "cache").fileFor(m_sceneFile); }

    // Has to stay above m_sceneFile: members are initialised in declaration order, and that path
    // is made from this folder.
    test::TempStoreDir m_dir;
    std::filesystem::path m_sceneFile = m_dir.file("yard.json");
    NavGeometry m_geometry = test::yardGeometry();
};

TEST_F(NavMeshCacheTest, SecondStartLoadsTheStoredMeshWithoutBuilding)
{
    int builds = 0;
    auto first = obtainWithFreshCache(builds);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(builds, 1);
    ASSERT_TRUE(std::filesystem::exists(cacheFile()));

    NavMeshCache secondStart(m_dir.path() / "cache");
    auto second = secondStart.obtain(m_sceneFile, m_geometry, NavBuildSettings{});
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(secondStart.buildCount(), 0);
    EXPECT_EQ(secondStart.reuseCount(), 1);
    EXPECT_EQ(second->data(), first->data());
}

// Each case damages the stored file in its own way; the next start must
// notice, build again and leave a good file behind.
struct Damage {
    const char* name;
    void (*apply)(const std::filesystem::path& file);
};

// Overwrites one byte in place, at offset 990 of a 1000-byte file, so the length stays the same.
// Opening with in as well as out keeps the other bytes; out alone would empty the file. The file
// must hold at least 10 bytes, or the unsigned subtraction wraps.
void flipPayloadByte(const std::filesystem::path& file)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(file) - 10));
    f.put('\x5A');
}
void truncateHalf(const std::filesystem::path& file)
{
    std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
}
void overwriteHeader(const std::filesystem::path& file)
{
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.write("garbage!garbage!", 16);
}
void appendJunk(const std::filesystem::path& file) { std::ofstream(file, std::ios::app | std::ios::binary) << "junk"; }
// The file still exists with zero bytes, which is a different case from a missing one.
void emptyFile(const std::filesystem::path& file) { std::ofstream(file, std::ios::trunc); }

class NavMeshCacheDamageTest : public NavMeshCacheTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(NavMeshCacheDamageTest, DamagedFileIsRebuiltAndRewritten)
{
    int builds = 0;
    auto original = obtainWithFreshCache(builds);
    ASSERT_NE(original, nullptr);
    GetParam().apply(cacheFile());

    auto rebuilt = obtainWithFreshCache(builds);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(rebuilt->data(), original->data());

    obtainWithFreshCache(builds);
    EXPECT_EQ(builds, 0) << "the rewritten file is good again";
}

INSTANTIATE_TEST_SUITE_P(Damages, NavMeshCacheDamageTest,
                         ::testing::Values(Damage{"FlippedPayloadByte", flipPayloadByte},
                                           Damage{"Truncated", truncateHalf}, Damage{"Header", overwriteHeader},
                                           Damage{"TrailingJunk", appendJunk}, Damage{"Empty", emptyFile}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshCacheTest, ChangedInputsRebuild)
{
    int builds = 0;
    obtainWithFreshCache(builds);

    // The changes pile up: each rebuild stores its result, so the next step differs from the
    // stored mesh in one input only.
    m_geometry.addBox(Vec3(5, 0.5f, 5), Vec3(1, 1, 1));
    obtainWithFreshCache(builds);
    EXPECT_EQ(builds, 1) << "new geometry";

    // Moving the time by hand leaves the content alone and doesn't depend on how finely the file
    // system stamps a quick rewrite.
    std::filesystem::last_write_time(m_sceneFile,
                                     std::filesystem::last_write_time(m_sceneFile) + std::chrono::seconds(5));
    obtainWithFreshCache(builds);
    EXPECT_EQ(builds, 1) << "scene file modified";

    NavBuildSettings wider;
    wider.agentRadius = 0.5f;
    // The helper passes default settings, so this step needs a cache of its own.
    NavMeshCache cache(m_dir.path() / "cache");
    cache.obtain(m_sceneFile, m_geometry, wider);
    EXPECT_EQ(cache.buildCount(), 1) << "other agent settings";
}

TEST_F(NavMeshCacheTest, NoFolderMeansNoFiles)
{
    NavMeshCache off{std::filesystem::path()};
    EXPECT_NE(off.obtain(m_sceneFile, m_geometry, NavBuildSettings{}), nullptr);
    EXPECT_NE(off.obtain(m_sceneFile, m_geometry, NavBuildSettings{}), nullptr);
    // Both calls go to one object, so the count of 2 also shows that it doesn't hand out its first
    // mesh again.
    EXPECT_EQ(off.buildCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(off.fileFor(m_sceneFile)));
}

TEST(NavMeshCacheFolder, FollowsXdgCacheHome)
{
    const char* old = std::getenv("XDG_CACHE_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Afterwards old serves
    // only as a flag that tells an unset variable from an empty one.
    const std::string saved = old ? old : "";
    setenv("XDG_CACHE_HOME", "xdg-cache", 1);
    EXPECT_EQ(NavMeshCache::defaultFolder(), std::filesystem::path("xdg-cache/torvel/navmesh"));
    if (old)
        setenv("XDG_CACHE_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

} // namespace
} // namespace torvel
