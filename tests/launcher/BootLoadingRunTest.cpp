// The game as it opens by default: the boot scene shows the loading bar,
// loads the town in the background and hands over to it, and the run goes on
// in the town with the player alive.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

std::vector<std::string> bootLoadingSceneEvents(const std::string& trace)
{
    std::vector<std::string> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        const std::string name = event.value("event", "");
        if (name == "sceneLoaded" || name == "sceneLoadStarted")
            found.push_back(name + " " + event.value("scene", ""));
    }
    return found;
}

TEST(BootLoadingRun, TheGameOpensOnTheLoadingBarAndGoesOnInTheTown)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playTorvel(dir, "--headless", 4.0, true);
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> expected = {"sceneLoaded loading", "sceneLoadStarted main", "sceneLoaded main"};
    EXPECT_EQ(bootLoadingSceneEvents(run.trace), expected) << run.trace;
    EXPECT_EQ(run.summary.value("scene", ""), "main");
    EXPECT_NEAR(run.summary.value("seconds", 0.0), 4.0, 0.05);
}

} // namespace
} // namespace torvel
