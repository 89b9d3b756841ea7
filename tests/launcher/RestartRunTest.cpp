// The game-over panel's buttons in the real torvel binary, pressed by an input
// script: restart loads the town again in place of the old one (its trace
// writes "sceneLoaded" again and the run goes on in the new scene, the player
// back in full health), and quit ends the run early with exit code 0.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

std::vector<nlohmann::json> restartRunEvents(const std::string& trace, const std::string& name)
{
    std::vector<nlohmann::json> found;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);) {
        nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
        if (event.value("event", "") == name)
            found.push_back(event);
    }
    return found;
}

TEST(RestartRun, RestartLoadsTheTownAgainAndQuitEndsTheRunCleanly)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-restart.txt", 8.0, true);
    ASSERT_EQ(run.exitCode, 0);

    const auto loads = restartRunEvents(run.trace, "sceneLoaded");
    ASSERT_EQ(loads.size(), 2u) << run.trace;
    EXPECT_EQ(loads[1].value("scene", ""), "main");
    EXPECT_NEAR(loads[1].value("time", 0.0), 2.0, 0.05) << "the reload happens after the frame that pressed it";

    EXPECT_EQ(run.summary.value("scene", ""), "main");
    EXPECT_NEAR(run.summary.value("seconds", 0.0), 4.0, 0.05) << "quit ends the run before its --seconds";
    const auto& characters = run.summary["characters"];
    const auto player = std::find_if(characters.begin(), characters.end(),
                                     [](const nlohmann::json& c) { return c.value("name", "") == "Player"; });
    ASSERT_NE(player, characters.end()) << run.summary.dump();
    EXPECT_EQ(player->value("health", 0.0), 100.0);
}

} // namespace
} // namespace torvel
