// The spawner's two routines stepped in real time: when the endless spawner
// tries (single-precision gathering of 0.1 s steps), topping up after a
// knock-out, the money levels, the once modes with their order, group following
// and money gate, naming of the copies and the link to their health.
#include "game/combat/HealthManager.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/Spawner.h"
#include "game/people/TalkingManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/core/Language.h"
#include "platform/render/Camera.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace torvel {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Frames of the fixed step that make one 0.1 s step of the spawner's routine.
constexpr int kFramesPerStep = 5;

// Common ground for the spawner tests: a spawner, a money manager and a holder for templates in
// one world. A test adds templates and points, sets the spawner's fields, calls start() once and
// then advances in whole steps.
class SpawnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The temporary store goes in before the money manager is created, so the tests work on
        // their own preferences. The store it replaces is kept for TearDown.
        m_previousStore = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        money = &world.scene.createObject("MoneyManager").addComponent<MoneyManager>();
        holder.setActive(false);  // templates are kept out of play
    }
    // The preference store and the language are global, so both are put back; otherwise a test
    // that sets Japanese would change the names seen by the next one.
    void TearDown() override
    {
        PlayerPrefs::install(m_previousStore);
        Language::resetToEnvironment();
    }

    // Gives each template one child, so that child(0) exists as a body to follow. The order of the
    // calls matters: the once spawners go through the templates in that order.
    SceneObject& addTemplate(const std::string& name)
    {
        SceneObject& t = world.scene.createObject(name, &holder);
        world.scene.createObject(name + "Body", &t);
        spawner.spawnObjects.push_back(t.ref());
        return t;
    }
    // Returns the point so that a test can move it between steps and have one point serve several
    // places.
    SceneObject& addPoint(const Vec3& at)
    {
        SceneObject& p = world.scene.createObject("Point" + std::to_string(spawner.spawnPoints.size()));
        p.transform().setPosition(at);
        spawner.spawnPoints.push_back(p.ref());
        return p;
    }
    // Adds the health and talking components along with the person, and returns the person so that
    // a test can set its names before the copy is made.
    PersonIndividualManager& addPersonTemplate(const std::string& name, Gender gender = Gender::Male)
    {
        SceneObject& t = addTemplate(name);
        t.addComponent<HealthManager>();
        t.addComponent<TalkingManager>();
        auto& person = t.addComponent<PersonIndividualManager>();
        person.gender = gender;
        return person;
    }

    // The first frame starts the spawner and its routine; each step after it is 0.1 s.
    void start() { world.frame(); }
    // Steps are counted in frames: steps(3) runs 15 frames, which is 0.3 s.
    void steps(int count) { world.frames(count * kFramesPerStep); }
    std::vector<std::string> spawnedNames() const
    {
        std::vector<std::string> names;
        // The list holds references that can outlive their object, so a dead one is reported as
        // text and not dereferenced.
        for (const auto& s : spawner.listSpawns)
            names.push_back(s ? s->name() : "(gone)");
        return names;
    }
    void setMoney(int value)
    {
        // Money is changed by amounts, so the wanted value is reached through the difference:
        // going from 500 to 100 gives -400 and a decrease of 400. The amount passed on is never
        // negative.
        const int delta = value - money->GetMoney();
        if (delta >= 0)
            money->IncreaseMoney(delta);
        else
            money->DecreaseMoney(-delta);
    }

    test::TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previousStore;
    test::TestWorld world;
    // Filled in by SetUp, because member initialisers run before the temporary store has been
    // installed.
    MoneyManager* money = nullptr;
    // The holder and the spawner are created in the world, so they must be declared after it.
    SceneObject& holder = world.scene.createObject("Templates");
    Spawner& spawner = world.scene.createObject("Spawner").addComponent<Spawner>();
};

// One run of the endless spawner. Steps are counted from 1, and the frame that starts the routine
// is not one of them.
struct AttemptCase {
    const char* name;
    float spawnInterval;
    float timeScale;
    int stepsRun;
    std::vector<int> spawnSteps;  // the steps at which a person appears
    friend void PrintTo(const AttemptCase& c, std::ostream* os) { *os << c.name; }
};

class SpawnerAttempts : public SpawnerTest, public ::testing::WithParamInterface<AttemptCase> {};

TEST_P(SpawnerAttempts, EndlessSpawnerTriesWhenTheGatheredStepsReachTheInterval)
{
    const AttemptCase& c = GetParam();
    addTemplate("Student");
    addPoint({0, 0, 0});
    spawner.canSpawn = true;
    // High enough to stay out of the way: the longest case runs 30 steps.
    spawner.maxSpawnCount = 100;
    spawner.spawnInterval = c.spawnInterval;
    world.scene.clock().setTimeScale(c.timeScale);
    start();
    std::vector<int> seen;
    for (int step = 1; step <= c.stepsRun; ++step) {
        // The size is compared around a single step, so the list of steps shows exactly when the
        // spawner acted and not just how often.
        const std::size_t before = spawner.listSpawns.size();
        steps(1);
        if (spawner.listSpawns.size() > before)
            seen.push_back(step);
    }
    EXPECT_EQ(seen, c.spawnSteps);
}

// With an interval of 0.25 the sums run 0.1, 0.2, 0.3, so step 3 spawns and counting starts again
// at zero, giving 3, 6, 9. Carrying over the spare 0.05 would bring the second person at step 5.
INSTANTIATE_TEST_SUITE_P(
    Intervals, SpawnerAttempts,
    ::testing::Values(
        // Ten float additions of 0.1 give 1.0000001, so the tenth step already reaches 1.
        AttemptCase{"IntervalOneEveryTenthStep", 1.0f, 1.0f, 30, {10, 20, 30}},
        AttemptCase{"IntervalZeroEveryStep", 0.0f, 1.0f, 3, {1, 2, 3}},
        AttemptCase{"GatheredTimeRestartsFromZero", 0.25f, 1.0f, 9, {3, 6, 9}},
        // The routine waits in real time: a paused game still fills the town.
        AttemptCase{"PausedGameStillSpawns", 0.0f, 0.0f, 2, {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, EndlessSpawnerTopsUpAtTheFirstAttemptAfterAKnockOut)
{
    addTemplate("Student");
    addPoint({0, 0, 0});
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 2;
    start();
    // Two steps would do for two persons; the further two show that the maximum holds.
    steps(4);
    ASSERT_EQ(spawner.listSpawns.size(), 2u);
    EXPECT_EQ(spawner.currentSpawnCount(), 2);

    // This is a copy of the reference on purpose. The next call removes the entry from the list,
    // and a C++ reference to that entry would then dangle.
    Ref<SceneObject> knockedOut = spawner.listSpawns.front();
    spawner.DecreaseSpawnCount(knockedOut);
    EXPECT_EQ(spawner.listSpawns.size(), 1u);
    EXPECT_EQ(spawner.currentSpawnCount(), 1);
    steps(1);
    EXPECT_EQ(spawner.listSpawns.size(), 2u);
    EXPECT_EQ(spawner.currentSpawnCount(), 2);

    // The knocked-out person is no longer the spawner's to hide.
    spawner.HideSpawnObjects();
    EXPECT_TRUE(knockedOut->activeSelf());
    for (const auto& person : spawner.listSpawns)
        EXPECT_FALSE(person->activeSelf());
}

// Relies on a new spawner being switched off. Showing switches it on and brings hidden persons
// back at once, without a step; hiding stops further spawning but keeps the persons in the list.
TEST_F(SpawnerTest, SpawnsOnlyWhileSwitchedOnAndShowsAndHidesItsPersons)
{
    addTemplate("Student");
    addPoint({0, 0, 0});
    spawner.maxSpawnCount = 3;
    start();
    steps(5);
    EXPECT_TRUE(spawner.listSpawns.empty());

    spawner.ShowSpawnObjects();
    steps(1);
    ASSERT_EQ(spawner.listSpawns.size(), 1u);
    spawner.HideSpawnObjects();
    steps(5);
    EXPECT_EQ(spawner.listSpawns.size(), 1u);
    EXPECT_FALSE(spawner.listSpawns.front()->activeSelf());
    spawner.ShowSpawnObjects();
    EXPECT_TRUE(spawner.listSpawns.front()->activeSelf());
}

// One point is moved between steps, so the three copies stand at z = 10, -10 and 50. The camera
// looks along +z with a hide distance of 30: the first is in view, the second is behind it, and
// the third is ahead but too far.
TEST_F(SpawnerTest, WithAHideDistanceOnlyWhatTheCameraCannotSeeIsHiddenAtOnce)
{
    addTemplate("Student");
    SceneObject& point = addPoint({0, 0, 10});
    spawner.maxSpawnCount = 3;
    spawner.hideDistance = 30.0f;
    SceneObject& eye = world.scene.createObject("Eye");
    eye.addComponent<Camera>().isMain = true;  // looks along +z
    start();
    spawner.ShowSpawnObjects();
    steps(1);
    point.transform().setPosition({0, 0, -10});
    steps(1);
    point.transform().setPosition({0, 0, 50});
    steps(1);
    ASSERT_EQ(spawner.listSpawns.size(), 3u);
    SceneObject& inView = *spawner.listSpawns[0];
    SceneObject& behind = *spawner.listSpawns[1];
    SceneObject& far = *spawner.listSpawns[2];

    spawner.HideSpawnObjects();
    EXPECT_TRUE(inView.activeSelf()) << "vanished before the player's eyes";
    EXPECT_FALSE(behind.activeSelf());
    EXPECT_FALSE(far.activeSelf());

    // Half a turn about y puts the person at z = 10 behind the camera. The postponed hiding is
    // carried out by the spawner in a later frame, hence the frame before the check.
    eye.transform().setRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    world.frame();
    EXPECT_FALSE(inView.activeSelf()) << "kept once the camera looked away";
    spawner.ShowSpawnObjects();
    EXPECT_TRUE(inView.activeSelf() && behind.activeSelf() && far.activeSelf());
}

TEST_F(SpawnerTest, CopiesAppearAtASpawnPointWithoutRotation)
{
    SceneObject& t = addTemplate("Student");
    // The template is turned by 90 degrees and one point by 45, so an unrotated copy cannot have
    // taken its rotation from either.
    t.transform().setRotation(quatFromEulerDegrees({0, 90, 0}));
    SceneObject& a = addPoint({5, 0, 1});
    SceneObject& b = addPoint({-3, 0, 7});
    b.transform().setRotation(quatFromEulerDegrees({0, 45, 0}));
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 20;
    start();
    steps(20);
    ASSERT_EQ(spawner.listSpawns.size(), 20u);
    int atA = 0;
    for (const auto& person : spawner.listSpawns) {
        const Vec3 p = person->transform().position();
        const bool onA = glm::distance(p, a.transform().position()) < 1e-4f;
        const bool onB = glm::distance(p, b.transform().position()) < 1e-4f;
        EXPECT_TRUE(onA || onB);
        atA += onA ? 1 : 0;
        // A quaternion and its negative are the same rotation, hence the absolute value. No
        // rotation gives 1; a turn of 45 degrees would give about 0.92 and one of 90 about 0.71.
        EXPECT_NEAR(std::abs(glm::dot(person->transform().rotation(), Quat(1, 0, 0, 0))), 1.0f, 1e-5f);
        EXPECT_TRUE(person->activeInHierarchy());
        EXPECT_EQ(person->name(), "Student");
    }
    // Both points must have been used. With an even choice, twenty picks all fall on the same
    // point about once in half a million runs.
    EXPECT_GT(atA, 0);
    EXPECT_LT(atA, 20);
}

struct LevelCase {
    const char* name;
    std::vector<int> moneyInTurn;  // the money at successive attempts
    int level;
    int maxSpawnCount;
    friend void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }
};

class SpawnerLevels : public SpawnerTest, public ::testing::WithParamInterface<LevelCase> {};

// The spawner is left switched off here, so the level and the maximum follow the money even while
// nobody is spawned.
TEST_P(SpawnerLevels, MaximumFollowsTheMoneyUntilTheTopLevel)
{
    addTemplate("Student");
    addPoint({0, 0, 0});
    // Differs from the 2, 4 and 6 of the table, so the expected maximum can only have come from a
    // level.
    spawner.maxSpawnCount = 1;
    spawner.levels = {{0, 2}, {500, 4}, {1000, 6}};
    start();
    for (int value : GetParam().moneyInTurn) {
        setMoney(value);
        steps(1);
    }
    EXPECT_EQ(spawner.currentLevel(), GetParam().level);
    EXPECT_EQ(spawner.maxSpawnCount, GetParam().maxSpawnCount);
}

// A level begins exactly at its needed money: 499 stays on level 0 and 500 gives level 1. Going
// from 500 to 100 falls back to level 0 with 2 persons, while 1000 followed by 0 stays on level 2
// with 6, because reaching the last level is final.
INSTANTIATE_TEST_SUITE_P(
    Money, SpawnerLevels,
    ::testing::Values(LevelCase{"Below500FirstLevel", {499}, 0, 2},
                      LevelCase{"At500SecondLevel", {500}, 1, 4},
                      LevelCase{"At1000TopLevel", {1000}, 2, 6},
                      LevelCase{"SpendingLowersBeforeTheTop", {500, 100}, 0, 2},
                      LevelCase{"SpendingKeepsTheTop", {1000, 0}, 2, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpawnerTest, EndlessSpawnerWithoutLevelsKeepsItsDesignerMaximum)
{
    addTemplate("Student");
    addPoint({0, 0, 0});
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 2;
    // Plenty of money, to show that without a level table it has no influence on the maximum.
    setMoney(5000);
    start();
    steps(5);
    EXPECT_EQ(spawner.maxSpawnCount, 2);
    EXPECT_EQ(spawner.listSpawns.size(), 2u);
}

TEST_F(SpawnerTest, MoreMoneyKeepsMorePersonsUp)
{
    addTemplate("Student");
    addPoint({0, 0, 0});
    spawner.canSpawn = true;
    // The last level is out of reach on purpose. Were 300 the top level, the maximum would stick
    // at 3 and the drop to 1 further down could not happen.
    spawner.levels = {{0, 1}, {300, 3}, {9999, 9}};
    start();
    steps(5);
    EXPECT_EQ(spawner.listSpawns.size(), 1u);
    setMoney(300);
    steps(5);
    EXPECT_EQ(spawner.listSpawns.size(), 3u);
    // A drop of the maximum never takes persons away; it only stops the topping up.
    setMoney(0);
    steps(3);
    EXPECT_EQ(spawner.maxSpawnCount, 1);
    EXPECT_EQ(spawner.listSpawns.size(), 3u);
}

TEST_F(SpawnerTest, OnceSpawnerMakesEachTemplateInOrderThenStops)
{
    addTemplate("T0");
    addTemplate("T1");
    addTemplate("T2");
    addPoint({0, 0, 0});
    spawner.spawnType = SpawnType::RandomOnce;
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 3;
    // The single level needs no money, so the gate is open from the start. Its count of 0 does not
    // become the maximum of a once spawner: three persons still come.
    spawner.levels = {{0, 0}};
    start();
    steps(3);
    EXPECT_THAT(spawnedNames(), ElementsAre("T0", "T1", "T2"));
    EXPECT_FALSE(spawner.isSpawnComplete());
    // Completion is noted one step after the last person has appeared, not together with it.
    steps(1);
    EXPECT_TRUE(spawner.isSpawnComplete());
    // Knocked-out once persons are not counted out: the list still hides them.
    spawner.HideSpawnObjects();
    for (const auto& person : spawner.listSpawns)
        EXPECT_FALSE(person->activeSelf());
    spawner.ShowSpawnObjects();
    // Showing the persons again does not restart a finished once spawner, even with ten further
    // steps.
    steps(10);
    EXPECT_EQ(spawner.listSpawns.size(), 3u);
}

TEST_F(SpawnerTest, GroupOnceFollowersWalkAfterTheLeadersBody)
{
    addPersonTemplate("Leader");
    addPersonTemplate("Second");
    addPersonTemplate("Third");
    addPoint({0, 0, 0});
    spawner.spawnType = SpawnType::GroupOnce;
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 3;
    spawner.levels = {{0, 0}};
    start();
    steps(3);
    ASSERT_EQ(spawner.listSpawns.size(), 3u);
    // The body is taken from the spawned leader, not from its template, so followers that walked
    // after the inactive template's body would fail.
    SceneObject* leaderBody = spawner.listSpawns[0]->child(0);
    ASSERT_NE(leaderBody, nullptr);
    EXPECT_EQ(spawner.followTarget(), leaderBody);
    EXPECT_FALSE(spawner.listSpawns[0]->getComponent<PersonIndividualManager>()->isFollowing);
    // Starts at 1, since the first copy is the leader and follows nobody.
    for (std::size_t i = 1; i < 3; ++i) {
        const auto* follower = spawner.listSpawns[i]->getComponent<PersonIndividualManager>();
        EXPECT_TRUE(follower->isFollowing);
        EXPECT_EQ(follower->followingTarget.get(), leaderBody);
    }
}

TEST_F(SpawnerTest, OnceSpawnerWaitsForTheFirstLevelsMoney)
{
    addTemplate("T0");
    addPoint({0, 0, 0});
    spawner.spawnType = SpawnType::RandomOnce;
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 1;
    spawner.spawnInterval = 1.0f;
    spawner.levels = {{100, 0}};
    setMoney(99);
    start();
    // One hundred steps are 10 s, ten times the interval, so only the missing unit of money can be
    // holding the person back. If time were gathered only once the gate is open, ten more steps
    // would be needed below.
    steps(100);
    EXPECT_TRUE(spawner.listSpawns.empty());
    // The time gathered while waiting lets the first person come at the next step.
    setMoney(100);
    steps(1);
    EXPECT_EQ(spawner.listSpawns.size(), 1u);
}

TEST_F(SpawnerTest, MaximumOfZeroNeverSpawns)
{
    addTemplate("T0");
    addPoint({0, 0, 0});
    for (SpawnType type : {SpawnType::Endless, SpawnType::RandomOnce}) {
        // A fresh spawner for each type, as the fixture's own one stays switched off and only
        // lends its templates and points. The level of 0 gives the endless one its maximum of
        // zero; the once spawner does not take the count, so its default maximum is what is
        // tested.
        Spawner& s = world.scene.createObject("Other").addComponent<Spawner>();
        s.spawnType = type;
        s.spawnObjects = spawner.spawnObjects;
        s.spawnPoints = spawner.spawnPoints;
        s.canSpawn = true;
        s.levels = {{0, 0}};
        // The new spawner needs this frame to start; the steps are counted after it.
        world.frame();
        steps(5);
        EXPECT_TRUE(s.listSpawns.empty());
    }
}

// Each list holds a single name, so the random draw has a known result. A person of another gender
// draws from the men's list, which is why the last two share a name.
TEST_F(SpawnerTest, RandomNamesComeFromTheListOfThePersonsGender)
{
    Language::set(SystemLanguage::Japanese);
    // The English name set here must be replaced by the drawn one, so the check for Hanako below
    // cannot pass on a leftover.
    addPersonTemplate("Woman", Gender::Female).characterNameEnglish = "Template English";
    addPersonTemplate("Man", Gender::Male);
    addPersonTemplate("Someone", Gender::Other);
    addPoint({0, 0, 0});
    spawner.spawnType = SpawnType::RandomOnce;
    spawner.isRandomName = true;
    spawner.namesWoman = {{"花子", "Hanako"}};
    spawner.namesMan = {{"太郎", "Taro"}};
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 3;
    spawner.levels = {{0, 0}};
    start();
    steps(3);
    EXPECT_THAT(spawnedNames(), ElementsAre("花子", "太郎", "太郎"));
    const auto* woman = spawner.listSpawns[0]->getComponent<PersonIndividualManager>();
    EXPECT_EQ(woman->characterName, "花子");
    EXPECT_EQ(woman->characterNameEnglish, "Hanako");
}

// A drawn name without an English form keeps the template's.
TEST_F(SpawnerTest, ARandomNameIsGivenInThePlayersLanguage)
{
    // Set before the start because the copy gets its object name when it is made.
    Language::set(SystemLanguage::English);
    addPersonTemplate("Woman", Gender::Female);
    addPersonTemplate("Man", Gender::Male).characterNameEnglish = "Template English";
    addPoint({0, 0, 0});
    spawner.spawnType = SpawnType::RandomOnce;
    spawner.isRandomName = true;
    spawner.namesWoman = {{"花子", "Hanako"}};
    spawner.namesMan = {{"太郎", ""}};
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 2;
    spawner.levels = {{0, 0}};
    start();
    steps(2);
    EXPECT_THAT(spawnedNames(), ElementsAre("Hanako", "Template English"));
    EXPECT_EQ(spawner.listSpawns[0]->getComponent<PersonIndividualManager>()->GetName(), "Hanako");
}

TEST_F(SpawnerTest, WithoutRandomNamesTheCopyTakesThePersonsName)
{
    auto& person = addPersonTemplate("Template");
    person.characterName = "健太";
    person.characterNameEnglish = "Kenta";
    addPersonTemplate("Unnamed");
    addPoint({0, 0, 0});
    spawner.spawnType = SpawnType::RandomOnce;
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 2;
    spawner.levels = {{0, 0}};
    start();
    steps(2);
    ASSERT_EQ(spawner.listSpawns.size(), 2u);
    // Compared with the template's GetName() and not with a fixed text, since this test sets no
    // language and either name may be the right one.
    EXPECT_EQ(spawner.listSpawns[0]->name(), person.GetName());
    // A template without names keeps its own object name, which the person then shows.
    EXPECT_EQ(spawner.listSpawns[1]->name(), "Unnamed");
    // Gives the new copy time to run before it is asked for the name it shows.
    steps(1);
    EXPECT_EQ(spawner.listSpawns[1]->getComponent<PersonIndividualManager>()->GetName(), "Unnamed");
}

// Both spawners use the same template, so a difference in the link can only come from their type.
// The once copy stays unlinked, which fits with its persons not being counted out.
TEST_F(SpawnerTest, OnlyEndlessCopiesAreLinkedToTheSpawnerForTheirKnockOut)
{
    addTemplate("T0").addComponent<HealthManager>();
    addPoint({0, 0, 0});
    spawner.canSpawn = true;
    spawner.maxSpawnCount = 1;
    Spawner& once = world.scene.createObject("Once").addComponent<Spawner>();
    once.spawnType = SpawnType::RandomOnce;
    once.spawnObjects = spawner.spawnObjects;
    once.spawnPoints = spawner.spawnPoints;
    once.canSpawn = true;
    once.maxSpawnCount = 1;
    once.levels = {{0, 0}};
    start();
    steps(1);
    ASSERT_EQ(spawner.listSpawns.size(), 1u);
    ASSERT_EQ(once.listSpawns.size(), 1u);
    EXPECT_EQ(spawner.listSpawns[0]->getComponent<HealthManager>()->m_spawner.get(), &spawner);
    EXPECT_EQ(once.listSpawns[0]->getComponent<HealthManager>()->m_spawner.get(), nullptr);
}

// Covers the way designer data takes: the enum is read from its name, and the levels and names
// from arrays of objects with their own keys.
TEST(SpawnerLoad, LevelsAndNamesComeFromSceneData)
{
    test::TestWorld world;
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Spawner", "components": [{
        "type": "Spawner", "fields": {
            "spawnType": "GroupOnce", "maxSpawnCount": 3, "spawnInterval": 1.5,
            "levels": [{"needScore": 0, "spawnCount": 2}, {"needScore": 500, "spawnCount": 4}],
            "namesWoman": [{"nameJpn": "花子", "nameEng": "Hanako"}]}}]}]})");
    // The scene comes from the text above; the last argument only names it for the loader.
    SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(world.scene, scene, "spawner.json");
    const auto* s = world.scene.find("Spawner")->getComponent<Spawner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spawnType, SpawnType::GroupOnce);
    ASSERT_EQ(s->levels.size(), 2u);
    EXPECT_EQ(s->levels[1].needScore, 500);
    EXPECT_EQ(s->levels[1].spawnCount, 4);
    ASSERT_EQ(s->namesWoman.size(), 1u);
    EXPECT_EQ(s->namesWoman[0].nameEng, "Hanako");
}

// The bad key sits in the second entry, so the reported field must carry the zero-based index 1.
// The first entry leaves out its count and is still accepted, so a missing key is no error but an
// unknown one is.
TEST(SpawnerLoad, AMisspeltLevelKeyNamesTheField)
{
    test::TestWorld world;
    const auto scene = nlohmann::json::parse(R"({"objects": [{"name": "Spawner", "components": [{
        "type": "Spawner", "fields": {"levels": [{"needScore": 0}, {"needScor": 5}]}}]}]})");
    try {
        SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(world.scene, scene, "spawner.json");
        // Reached only if loading did not throw; without it the test would pass with nothing
        // checked.
        FAIL() << "a level with an unknown key loaded";
    } catch (const LoadError& e) {
        EXPECT_THAT(e.field(), HasSubstr("levels[1]"));
        EXPECT_THAT(e.what(), HasSubstr("needScor"));
    }
}

} // namespace
} // namespace torvel
