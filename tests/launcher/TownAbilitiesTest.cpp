// The shipped town played by the real torvel binary, headless with seed 1: the
// player casts a spell at a passer-by, knocks them out, grabs the body and
// drags it away, and throws stones at another; read back through the gameplay
// trace.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using AbilityEvent = nlohmann::json;

// Keeps the trace's order, one entry per line. With exceptions turned off, a line that is not JSON
// becomes a discarded value and still takes its place in the list; the value() lookups below throw
// on anything but an object, so they rely on each line holding one.
std::vector<AbilityEvent> abilityEventsOf(const std::string& trace)
{
    std::vector<AbilityEvent> events;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        events.push_back(AbilityEvent::parse(line, nullptr, false));
    return events;
}

// The result points into the caller's vector, so that vector must outlive it and stay unchanged.
// Null means no event has that name, which the tests assert against before they dereference.
const AbilityEvent* firstAbilityEvent(const std::vector<AbilityEvent>& events, const std::string& name)
{
    for (const AbilityEvent& e : events)
        if (e.value("event", "") == name)
            return &e;
    return nullptr;
}

// Height is left out, so a slope or a lifted body adds nothing: (x 1, z 2) to (x 4, z 6) is 5. A
// missing coordinate counts as 0.
float horizontalDistance(const AbilityEvent& a, const AbilityEvent& b)
{
    return std::hypot(a.value("x", 0.0f) - b.value("x", 0.0f), a.value("z", 0.0f) - b.value("z", 0.0f));
}

TEST(TownAbilities, ASpellKnocksAPasserByOutAndThePlayerDragsTheBodyAway)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-spell-grab.txt", 23.0, true, "en");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<AbilityEvent> events = abilityEventsOf(run.trace);

    const AbilityEvent* cast = firstAbilityEvent(events, "spellCast");
    const AbilityEvent* launched = firstAbilityEvent(events, "shotLaunched");
    const AbilityEvent* hit = firstAbilityEvent(events, "shotHit");
    const AbilityEvent* knockOut = firstAbilityEvent(events, "knockOut");
    ASSERT_TRUE(cast && launched && hit && knockOut) << run.trace;
    EXPECT_EQ((*launched)["shot"], "MagicShot");
    EXPECT_EQ((*knockOut)["by"], "Player");
    EXPECT_EQ((*knockOut)["who"], (*hit)["target"]) << "the shot's victim is the one knocked out";

    // Collects the steps of the whole run, not just the first cast, so a skipped, repeated or
    // out-of-order step fails the exact comparison, as would a second cast.
    std::vector<int> steps;
    for (const AbilityEvent& e : events)
        if (e.value("event", "") == "spellStep")
            steps.push_back(e.value("step", 0));
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3})) << "the cast runs on into the three-step spell";

    const AbilityEvent* grab = firstAbilityEvent(events, "grab");
    const AbilityEvent* release = firstAbilityEvent(events, "release");
    ASSERT_TRUE(grab && release) << run.trace;
    EXPECT_EQ((*grab)["target"], (*knockOut)["who"]);
    EXPECT_EQ((*release)["target"], (*grab)["target"]);
    EXPECT_GE(horizontalDistance(*grab, *release), 3.0f) << "the held body moves with the player";
}

// A stone is a jab, not a spell: the first that lands leaves its victim
// standing, and the knock-out takes several.
TEST(TownAbilities, StonesThrownAtAPasserByHurtALittleEachAndKnockOutTogether)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/town-throw.txt", 19.0, true, "en");
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<AbilityEvent> events = abilityEventsOf(run.trace);

    const AbilityEvent* launched = firstAbilityEvent(events, "shotLaunched");
    const AbilityEvent* knockOut = firstAbilityEvent(events, "knockOut");
    ASSERT_TRUE(launched && knockOut) << run.trace;
    EXPECT_EQ((*launched)["shot"], "ThrownStone");
    EXPECT_EQ((*knockOut)["by"], "Player");

    std::vector<float> healthAfterStones;
    for (const AbilityEvent& e : events) {
        // Compares addresses, not contents: knockOut points into this same vector and the loop
        // goes by reference, so a copy of each event would never match and later damage would be
        // counted too.
        if (&e == knockOut)
            break;
        // The name is tested first because indexing a const object by a missing key is undefined;
        // only damage events are asked for their victim.
        if (e.value("event", "") == "damage" && e["victim"] == (*knockOut)["who"])
            healthAfterStones.push_back(e.value("health", 0.0f));
    }
    ASSERT_FALSE(healthAfterStones.empty()) << run.trace;
    EXPECT_GT(healthAfterStones.front(), 0.0f) << "the first stone leaves its victim standing";
    const auto stonesOnVictim = healthAfterStones.size();
    // Healths of 70, 40 and 10 would pass with a size of 3, while 50 and 0 would fail with 2.
    EXPECT_GE(stonesOnVictim, 3) << "one stone per blow, and several blows to knock out";
}

} // namespace
} // namespace torvel
