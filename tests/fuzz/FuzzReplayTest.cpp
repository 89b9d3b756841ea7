// The fuzz targets' entry points run on their seed corpus (the shipped data
// and test fixtures of their kind) and on every crasher a fuzzing run found,
// kept under fuzz/crashers/<target>/: a regression shows here, in the normal
// build and within seconds, without a fuzzer.
#include "FuzzTargets.h"

#include "platform/prefs/PreferenceStore.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace torvel {
namespace {

const std::filesystem::path kSourceRoot = std::filesystem::path(TORVEL_SOURCE_DATA_DIR).parent_path();

struct FuzzTarget {
    const char* name;  // the folder under fuzz/crashers
    fuzz::Entry entry;
    std::vector<const char*> seedFolders;  // from the source root
    const char* seedExtension;
};

void PrintTo(const FuzzTarget& target, std::ostream* out) { *out << target.name; }

std::string fuzzReplayBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::filesystem::path> fuzzReplayFiles(const std::filesystem::path& folder, const std::string& extension)
{
    std::vector<std::filesystem::path> files;
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing))
        if (entry.is_regular_file() && (extension.empty() || entry.path().extension() == extension))
            files.push_back(entry.path());
    return files;
}

void replay(const FuzzTarget& target, const std::filesystem::path& file)
{
    SCOPED_TRACE(file.string());
    const std::string bytes = fuzzReplayBytes(file);
    EXPECT_EQ(target.entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

class FuzzReplay : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzReplay, SeedsAndKeptCrashersRunClean)
{
    const FuzzTarget& target = GetParam();
    std::size_t seeds = 0;
    for (const char* folder : target.seedFolders)
        for (const auto& file : fuzzReplayFiles(kSourceRoot / folder, target.seedExtension)) {
            replay(target, file);
            ++seeds;
        }
    EXPECT_GT(seeds, 0u) << "the seed folders moved";
    for (const auto& file : fuzzReplayFiles(kSourceRoot / "fuzz" / "crashers" / target.name, ""))
        replay(target, file);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FuzzReplay,
    ::testing::Values(FuzzTarget {"listDecoder", fuzz::listDecoder, {"tests/data/prefs"}, ".b64"},
                      FuzzTarget {"sceneLoader", fuzz::sceneLoader,
                                  {"data/scenes", "data/prefabs", "tests/data/scenes"}, ".json"},
                      FuzzTarget {"inputScript", fuzz::inputScript, {"data/scripts"}, ".txt"},
                      FuzzTarget {"keymap", fuzz::keymap, {"data/input"}, ".json"},
                      FuzzTarget {"store", fuzz::store, {"fuzz/seeds/store"}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvel
