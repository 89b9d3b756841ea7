// The shipped town played by the real torvel binary from an input script,
// headless: a walk among the students in the school yard, bumping into them.
// Bumped students fight; the player must come through their fists standing,
// where one touch once took the player from full health to "Game Over".
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace torvel {
namespace {

std::optional<float> playerHealth(const nlohmann::json& summary)
{
    for (const auto& c : summary.value("characters", nlohmann::json::array()))
        if (c.value("name", "") == "Player")
            return c.value("health", 0.0f);
    return std::nullopt;
}

TEST(SchoolYardRunTest, WalkingAmongTheStudentsIsNoSuddenDeath)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/school-yard-crowd.txt", 56.0);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.summary.is_object()) << "no summary written";
    const std::optional<float> health = playerHealth(run.summary);
    ASSERT_TRUE(health.has_value()) << run.summary.dump(1);
    EXPECT_GT(*health, 0.0f) << run.summary.dump(1);
}

} // namespace
} // namespace torvel
