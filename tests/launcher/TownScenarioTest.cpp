// The shipped town played by the real torvel binary from input scripts,
// headless with seed 1, and read back through its gameplay trace: a punched
// passer-by is hurt, heard, shown a number and answers angrily; a shop keeper
// greets in the run's language; a knock-out pays with a sound, is counted in
// the store and told on the HUD; walking into the school grounds changes the music.
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using Event = nlohmann::json;

std::vector<Event> eventsOf(const std::string& trace)
{
    std::vector<Event> events;
    std::istringstream lines(trace);
    for (std::string line; std::getline(lines, line);)
        events.push_back(Event::parse(line, nullptr, false));
    return events;
}

// A run of the town and the events of its trace.
struct TownRun {
    test::HeadlessRun run;
    std::vector<Event> events;
};

TownRun play(const test::TempStoreDir& dir, const std::string& script, double seconds,
             const std::string& language = "en")
{
    TownRun town{test::playHeadless(dir, "main", script, seconds, true, language), {}};
    town.events = eventsOf(town.run.trace);
    return town;
}

// The index of the first event at or after `from` with this name whose
// members include every member of `fields` (the frame among them, when given);
// npos when there is none.
std::size_t find(const std::vector<Event>& events, const std::string& name, const Event& fields,
                 std::size_t from = 0)
{
    for (std::size_t i = from; i < events.size(); ++i) {
        bool matches = events[i].value("event", "") == name;
        for (auto it = fields.begin(); matches && it != fields.end(); ++it)
            matches = events[i].contains(it.key()) && events[i][it.key()] == it.value();
        if (matches)
            return i;
    }
    return std::string::npos;
}

constexpr std::size_t kNone = std::string::npos;

TEST(TownScenario, APunchedPasserByIsHurtHeardShownANumberAndAnswersAngrily)
{
    test::TempStoreDir dir;
    const auto [run, events] = play(dir, "scripts/town-punch.txt", 18.0);
    ASSERT_EQ(run.exitCode, 0);

    const std::size_t blow = find(events, "damage", {{"attacker", "Player"}});
    ASSERT_NE(blow, kNone) << "the player struck nobody\n" << run.trace;
    const Event& damage = events[blow];
    const std::string victim = damage.value("victim", "");
    const Event atTheBlow = {{"frame", damage["frame"]}};
    EXPECT_NE(victim, "Player");
    EXPECT_GT(damage.value("amount", 0.0), 0.0);

    Event number = atTheBlow;
    number.update({{"who", victim}, {"number", static_cast<int>(damage.value("amount", 0.0))}});
    EXPECT_NE(find(events, "damageNumber", number, blow), kNone) << "no number shown over " << victim;
    Event hitSound = atTheBlow;
    hitSound["who"] = "HitSoundManager";
    EXPECT_NE(find(events, "sound", hitSound), kNone) << "the blow was not heard";
    EXPECT_NE(find(events, "mood", {{"who", victim}, {"mood", "Angry"}}, blow), kNone) << victim << " stayed calm";
    EXPECT_NE(find(events, "talk", {{"who", victim}, {"text", "I'm angry!"}, {"language", "en"}}, blow), kNone)
        << victim << " said nothing angry\n"
        << run.trace;
}

TEST(TownScenario, AShopKeeperGreetsInTheLanguageOfTheRun)
{
    struct Case {
        const char* language;
        const char* name;
        const char* greeting;
    };
    const Case cases[] = {
        {"ja", "店員", "いらっしゃいませ"},
        {"en", "Shop Keeper", "May I help you?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        test::TempStoreDir dir;
        const auto [run, events] = play(dir, "scripts/town-talk.txt", 25.0, c.language);
        ASSERT_EQ(run.exitCode, 0);
        const Event greeting = {{"who", c.name}, {"text", c.greeting}, {"language", c.language}};
        EXPECT_NE(find(events, "talk", greeting), kNone) << run.trace;
    }
}

TEST(TownScenario, AKnockOutPaysWithASoundAndIsCountedInTheStore)
{
    test::TempStoreDir dir;
    const auto [run, events] = play(dir, "scripts/town-knockout.txt", 57.0);
    ASSERT_EQ(run.exitCode, 0);

    const std::size_t ko = find(events, "knockOut", {{"by", "Player"}});
    ASSERT_NE(ko, kNone) << "the player knocked nobody out\n" << run.trace;
    const int worth = events[ko].value("money", 0);
    EXPECT_GT(worth, 0) << "a townsperson pays for its knock-out";
    const Event atTheKnockOut = {{"frame", events[ko]["frame"]}};

    Event moneySound = atTheKnockOut;
    moneySound.update({{"who", "GameFrame"}, {"clip", "money"}});
    EXPECT_NE(find(events, "sound", moneySound, ko), kNone) << "the payment was not heard";
    const std::size_t paid = find(events, "money", {{"change", worth}, {"money", worth}}, ko);
    ASSERT_NE(paid, kNone) << run.trace;
    EXPECT_NE(find(events, "store", {{"key", "Money"}, {"value", worth}}, paid), kNone);
    EXPECT_NE(find(events, "store", {{"key", "KoCount_Anyone"}, {"value", 1}}, ko), kNone);
    const std::string told = "+" + std::to_string(worth) + " YEN\nSaved: Knock-outs 1";
    bool noticed = false;
    for (std::size_t i = ko; i < events.size() && !noticed; ++i)
        noticed = events[i].value("event", "") == "notice" && events[i].value("text", "").rfind(told, 0) == 0;
    EXPECT_TRUE(noticed) << "the HUD told nothing of the pay and the record\n" << run.trace;

    ASSERT_TRUE(run.prefs.is_object()) << "prefs show did not print JSON";
    EXPECT_EQ(run.prefs.value("Money", Event()), worth) << run.prefs.dump();
    EXPECT_EQ(run.prefs.value("KoCount_Anyone", Event()), 1);
}

TEST(TownScenario, WalkingIntoTheSchoolGroundsChangesTheMusic)
{
    test::TempStoreDir dir;
    const auto [run, events] = play(dir, "scripts/town-to-school.txt", 7.0);
    ASSERT_EQ(run.exitCode, 0);
    std::vector<std::string> tracks;
    for (const Event& e : events)
        if (e.value("event", "") == "music")
            tracks.push_back(e.value("track", ""));
    const std::vector<std::string> expected = {"bgm_town", "bgm_field", "bgm_school"};
    EXPECT_EQ(tracks, expected) << "the shops' street, the open field between, then the school";
}

// The sword lying by the street takes a limb off a townsperson with the blow
// the player lands: the limb comes off in the frame of a sword blow, and the
// piece lands on the ground (its middle above the ground's top, not sunk in).
TEST(TownScenario, TheSwordTakesATownspersonsLimbOffAndThePieceLandsOnTheGround)
{
    test::TempStoreDir dir;
    const auto [run, events] = play(dir, "scripts/town-sword.txt", 16.0);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_NE(find(events, "propPickedUp", {{"prop", "Sword"}}), kNone) << run.trace;
    const std::size_t severed = find(events, "limbSevered", {});
    ASSERT_NE(severed, kNone) << "no limb came off\n" << run.trace;
    const Event& cut = events[severed];
    EXPECT_NE(find(events, "damage", {{"frame", cut["frame"]}, {"victim", cut["who"]}, {"kind", "Sword"}}), kNone)
        << run.trace;
    const std::size_t landed = find(events, "debrisLanded", {{"tag", "HumanParts"}}, severed);
    ASSERT_NE(landed, kNone) << "the piece never landed\n" << run.trace;
    EXPECT_GT(events[landed].value("height", -1.0), 0.02);
}

} // namespace
} // namespace torvel
