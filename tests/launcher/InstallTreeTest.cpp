// The installed game: `cmake --install` into a fresh prefix gives a tree whose
// program runs from any working directory on the data installed beside it,
// and whose desktop entry and AppStream metainfo pass their validators.
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace torvel::test {
namespace {

// The shell's own lookup is used, so the answer follows the PATH that later commands will see. The
// name goes in unquoted and must be a plain word.
bool installTreeTestHasTool(const std::string& tool)
{
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Installing is done once and both tests only read the tree. Set-up records success in a flag
// instead of asserting, so each test must check it before using a path.
class InstallTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        prefix = std::make_unique<TempStoreDir>();
        // The build folder is taken to be the one holding the binary, so moving the binary into a
        // subfolder of the build would break the install step.
        const std::filesystem::path buildDir = std::filesystem::path(TORVEL_BINARY).parent_path();
        installed = std::system(("cmake --install " + quoted(buildDir.string()) + " --prefix " +
                                 quoted(prefix->path().string()) + " >/dev/null")
                                    .c_str()) == 0;
    }
    static void TearDownTestSuite() { prefix.reset(); }

    // Valid only between set-up and tear-down, because it dereferences prefix.
    static std::filesystem::path at(const std::string& relative) { return prefix->path() / relative; }

    static inline std::unique_ptr<TempStoreDir> prefix;
    static inline bool installed = false;
};

TEST_F(InstallTree, RunsFromAnotherDirectoryOnItsOwnData)
{
    ASSERT_TRUE(installed);
    for (const char* file : {"bin/torvel", "share/torvel/data/scenes/main.json", "share/torvel/data/input/keymap.json",
                             "share/applications/org.torvel.Torvel.desktop",
                             "share/metainfo/org.torvel.Torvel.metainfo.xml",
                             "share/icons/hicolor/scalable/apps/org.torvel.Torvel.svg"})
        EXPECT_TRUE(std::filesystem::exists(at(file))) << file;

    // One folder serves as working directory, store and log location, well away from the installed
    // tree.
    const TempStoreDir elsewhere;
    // Starting at -1 keeps a code that was never filled in from passing as success.
    int code = -1;
    // env -u keeps a TORVEL_DATA_DIR set in the tester's shell from reaching the program. Standard
    // error is dropped so that out holds only what the program prints to standard output.
    const std::string out = captureOutput(
        "cd " + quoted(elsewhere.path().string()) + " && env -u TORVEL_DATA_DIR " + quoted(at("bin/torvel").string()) +
            " --headless --seconds 1 --data-dir " + quoted(elsewhere.path().string()) + " --log-file " +
            quoted((elsewhere.path() / "torvel.log").string()) + " 2>/dev/null",
        &code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("\"scene\""), std::string::npos) << out;
    std::ifstream log(elsewhere.path() / "torvel.log");
    const std::string logText{std::istreambuf_iterator<char>(log), {}};
    // A successful run alone would not show which data was used; the log line ties it to the
    // folder under the prefix.
    EXPECT_NE(logText.find("game data from " + at("share/torvel/data").string()), std::string::npos) << logText;
}

TEST_F(InstallTree, DesktopEntryAndMetainfoValidate)
{
    ASSERT_TRUE(installed);
    // Both tools are required before either check starts, so a machine with just one of them skips
    // the whole test.
    if (!installTreeTestHasTool("desktop-file-validate") || !installTreeTestHasTool("appstreamcli"))
        GTEST_SKIP() << "desktop-file-utils or appstream missing (scripts/install-deps installs them)";
    int code = -1;
    const std::string desktop = captureOutput(
        "desktop-file-validate " + quoted(at("share/applications/org.torvel.Torvel.desktop").string()) + " 2>&1", &code);
    EXPECT_EQ(code, 0) << desktop;
    // --no-net keeps the result independent of network access. Standard error is merged in so that
    // a failure shows the validator's own message.
    const std::string metainfo = captureOutput(
        "appstreamcli validate --no-net " + quoted(at("share/metainfo/org.torvel.Torvel.metainfo.xml").string()) +
            " 2>&1",
        &code);
    EXPECT_EQ(code, 0) << metainfo;
}

} // namespace
} // namespace torvel::test
