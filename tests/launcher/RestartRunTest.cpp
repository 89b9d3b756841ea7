// The game-over panel's buttons in the real torvel binary, pressed by input
// scripts. In a scene whose player starts with no health, restart shows the
// loading screen, loads the town in the background and puts it in place of the
// old scene (the trace writes "sceneLoaded" again, the player is alive in full
// health), and quit ends the run early with exit code 0. In the town, with the
// panel hidden, the same buttons do nothing.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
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

std::string restartRunTestData(const std::string& relative) { return std::string(TORVEL_TEST_DATA_DIR) + "/" + relative; }

test::HeadlessRun playFromGameOver(const test::TempStoreDir& dir, const std::string& script, double seconds)
{
    return test::playTorvel(dir,
                            "--headless --scene " + test::quoted(restartRunTestData("scenes/RestartFromGameOver.json")) +
                                " --input " + test::quoted(restartRunTestData("scripts/" + script)),
                            seconds, true);
}

double restartRunPlayerHealth(const nlohmann::json& summary)
{
    const auto& characters = summary["characters"];
    const auto player = std::find_if(characters.begin(), characters.end(),
                                     [](const nlohmann::json& c) { return c.value("name", "") == "Player"; });
    return player == characters.end() ? -1.0 : player->value("health", -1.0);
}

TEST(RestartRun, RestartFromGameOverLoadsTheTownBehindTheLoadingScreen)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = playFromGameOver(dir, "game-over-reload.txt", 6.0);
    ASSERT_EQ(run.exitCode, 0);

    ASSERT_EQ(restartRunEvents(run.trace, "gameOver").size(), 1u) << run.trace;
    const auto music = restartRunEvents(run.trace, "music");
    ASSERT_FALSE(music.empty());
    EXPECT_EQ(music.front().value("track", ""), "bgm_gameover");
    const auto reloads = restartRunEvents(run.trace, "sceneReload");
    ASSERT_EQ(reloads.size(), 1u);
    EXPECT_NEAR(reloads[0].value("time", 0.0), 1.0, 0.05);
    const auto started = restartRunEvents(run.trace, "sceneLoadStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_NEAR(started[0].value("time", 0.0), 2.0, 0.05) << "the loading screen shows for a second first";

    const auto loads = restartRunEvents(run.trace, "sceneLoaded");
    ASSERT_EQ(loads.size(), 2u) << run.trace;
    EXPECT_EQ(loads[0].value("scene", ""), "RestartFromGameOver");
    EXPECT_EQ(loads[1].value("scene", ""), "main");
    EXPECT_EQ(run.summary.value("scene", ""), "main");
    EXPECT_EQ(restartRunPlayerHealth(run.summary), 100.0);
    EXPECT_NEAR(run.summary.value("seconds", 0.0), 6.0, 0.05) << "the run goes on in the town";
}

TEST(RestartRun, QuitFromGameOverEndsTheRunCleanly)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = playFromGameOver(dir, "game-over-quit.txt", 6.0);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NEAR(run.summary.value("seconds", 0.0), 1.0, 0.05) << "quit ends the run before its --seconds";
}

TEST(RestartRun, TheButtonsDoNothingWhileThePanelIsHidden)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-restart.txt", 4.0, true);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(restartRunEvents(run.trace, "sceneLoaded").size(), 1u) << run.trace;
    EXPECT_TRUE(restartRunEvents(run.trace, "sceneReload").empty());
    EXPECT_NEAR(run.summary.value("seconds", 0.0), 4.0, 0.05) << "quit did not end the run";
    EXPECT_EQ(restartRunPlayerHealth(run.summary), 100.0);
}

} // namespace
} // namespace torvel
