// The desktop options of the command line: --version reports the build's
// version, and a malformed --resolution stops with a usage error before
// anything opens.
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

TEST(DesktopOptions, VersionComesFromTheBuild)
{
    const TempStoreDir dir;
    const TorvelOutput run = runTorvel({"--version"}, dir.file("err.txt"));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, std::string("torvel ") + TORVEL_VERSION + "\n");
}

TEST(DesktopOptions, BadWindowOptionsAreUsageErrors)
{
    const std::vector<std::vector<std::string>> cases{
        {"--resolution", "1280"},
        {"--resolution", "1280x"},
        {"--resolution", "10x10"},
        {"--resolution", "1280x720junk"},
        {"--fullscreen", "--windowed"},
    };
    const TempStoreDir dir;
    for (const auto& args : cases) {
        SCOPED_TRACE(args[1]);
        std::vector<std::string> all = args;
        all.insert(all.end(), {"--headless", "--seconds", "0", "--data-dir", dir.path().string()});
        EXPECT_NE(runTorvel(all, dir.file("err.txt")).exitCode, 0);
    }
}

} // namespace
} // namespace torvel::test
