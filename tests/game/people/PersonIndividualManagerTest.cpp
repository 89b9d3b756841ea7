// A townsperson's identity and mood as a player meets them: the names and the
// defaults taken when started, the group-mate test, the mood rules and their
// icons and lines, the following relation, the behaviour-tree queries, and
// what a knock-out shows and pays.
#include "game/people/PersonIndividualManager.h"

#include "game/frame/MyCommon.h"
#include "platform/core/Random.h"
#include "platform/scene/SceneLoader.h"
#include "game/combat/DamageMessage.h"
#include "game/people/TownsfolkScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>
#include <string>

namespace torvel {
namespace {

using test::TestCharacter;

class PersonIndividualManagerTest : public ::testing::Test {
protected:
    // The town comes first because aki and ben are created from it. Nobody is started here: each
    // test calls town.start() itself, which leaves room to set fields that are read at the start.
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");

    // Expected lines are asked of the person's own talking component, so the tests depend on the
    // occasion and not on the wording.
    std::string line(TalkOccasion occasion) const { return aki.talking->LineFor(occasion); }
    // Gives aki a living target (ben's body) and starts the fight.
    void angerAkiAtBen()
    {
        // The target has to be set first, since BeAngry does nothing without a living one. The
        // root is passed, and the person resolves it to ben's body.
        aki.person->SetFightingTarget(ben.root->ref());
        aki.person->BeAngry();
    }
};

// ---- identity --------------------------------------------------------------

struct NameCase {
    // One row holds the names as designed, the language in force, the label expected after the
    // start, and what the English field then contains.
    const char* japanese;
    const char* english;
    SystemLanguage language;
    const char* expectedLabel;
    const char* expectedEnglishAfterStart;
};

class PersonNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PersonNameTest, StartedLabelShowsTheCurrentLanguageName)
{
    const NameCase& c = GetParam();
    test::TownsfolkScene town;
    TestCharacter p = town.person("Aki");
    // Names and language are set between creation and start, because the start is where missing
    // names are filled in and the label is written.
    p.person->characterName = c.japanese;
    p.person->characterNameEnglish = c.english;
    Language::set(c.language);
    town.start();
    EXPECT_EQ(p.label->text, c.expectedLabel);
    EXPECT_EQ(p.person->GetName(), c.expectedLabel);
    EXPECT_EQ(p.person->characterNameEnglish, c.expectedEnglishAfterStart);
}

// An empty Japanese name makes both forms take the root's name, so the designed Bob is lost.
// Otherwise Japanese shows the Japanese form, while English and Chinese both show the English one.
INSTANTIATE_TEST_SUITE_P(
    Names, PersonNameTest,
    ::testing::Values(NameCase{"", "", SystemLanguage::English, "Aki", "Aki"},
                      NameCase{"", "", SystemLanguage::Japanese, "Aki", "Aki"},
                      NameCase{"", "Bob", SystemLanguage::English, "Aki", "Aki"},  // both follow the root
                      NameCase{"健太", "Kenta", SystemLanguage::Japanese, "健太", "Kenta"},
                      NameCase{"健太", "Kenta", SystemLanguage::Chinese, "Kenta", "Kenta"},
                      // a spawner that named only the Japanese form leaves the template's English
                      NameCase{"健太", "Tmpl", SystemLanguage::English, "Tmpl", "Tmpl"}));

TEST_F(PersonIndividualManagerTest, StartedFillsTheDefaultsAndResetsTheMood)
{
    // Mood and icon are deliberately set to angry before the start, so the checks below show a
    // real reset and not just untouched defaults.
    aki.person->m_currentStatus = Status::Angry;
    aki.iconAngry->setActive(true);
    town.start();
    EXPECT_EQ(aki.person->m_score, PersonIndividualManager::kDefaultScore);
    EXPECT_EQ(aki.person->GetPurposeBehaviour(), PurposeBehaviour::GoSchool);
    EXPECT_EQ(aki.person->GetStatus(), Status::Calmdown);
    // These references are found by the start itself; the test assigns neither of them.
    EXPECT_EQ(aki.person->characterController.get(), aki.body);
    EXPECT_EQ(aki.person->GetTalkingManager().get(), aki.talking);
    EXPECT_FALSE(aki.iconAngry->activeSelf());
    EXPECT_FALSE(aki.iconScared->activeSelf());
}

// ---- group mates -------------------------------------------------------------

struct GroupMateCase {
    // The last two fields are separate answers: whether the other person is a mate, and whether
    // the player is.
    MateGroup mine;
    MateGroup other;
    bool followsPlayer;
    bool mateOfOther;
    bool mateOfPlayer;
};

class IsMateTest : public ::testing::TestWithParam<GroupMateCase> {};

TEST_P(IsMateTest, SameGroupOtherThanNoneOrFollowingThePlayer)
{
    const GroupMateCase& c = GetParam();
    test::TownsfolkScene town;
    SceneObject& player = town.player();
    TestCharacter me = town.person("Me", c.mine);
    TestCharacter other = town.person("Other", c.other);
    town.start();
    // Following is set after the start and no frame runs before the checks, so the rules that end
    // a following on a frame play no part here.
    if (c.followsPlayer)
        me.person->SetFollowing(player.child(0)->ref());
    // The form with two people compares them; the form with one asks about the player.
    EXPECT_EQ(MyCommon::IsMate(*me.person, *other.person), c.mateOfOther);
    EXPECT_EQ(MyCommon::IsMate(*me.person), c.mateOfPlayer);
}

// Two people of group None are not mates although their groups are equal. Following the player
// overrides the groups altogether: the last two rows are mates of the other person with None
// against GroupA and with GroupA against GroupB.
INSTANTIATE_TEST_SUITE_P(Groups, IsMateTest,
                         ::testing::Values(GroupMateCase{MateGroup::GroupA, MateGroup::GroupA, false, true, false},
                                           GroupMateCase{MateGroup::GroupA, MateGroup::GroupB, false, false, false},
                                           GroupMateCase{MateGroup::None, MateGroup::None, false, false, false},
                                           GroupMateCase{MateGroup::GroupZombie, MateGroup::GroupZombie, false, true,
                                                    false},
                                           GroupMateCase{MateGroup::None, MateGroup::GroupA, true, true, true},
                                           GroupMateCase{MateGroup::GroupA, MateGroup::GroupB, true, true, true}));

TEST_F(PersonIndividualManagerTest, FollowingSomeoneElseIsNotFollowingThePlayer)
{
    SceneObject& player = town.player();
    town.start();
    // Being a follower is not enough, since what counts is who is followed. Setting the player's
    // body afterwards replaces ben without a release in between.
    aki.person->SetFollowing(ben.body->ref());
    EXPECT_FALSE(MyCommon::IsMate(*aki.person));
    aki.person->SetFollowing(player.child(0)->ref());
    EXPECT_TRUE(MyCommon::IsMate(*aki.person));
}

// ---- mood ----------------------------------------------------------------------

enum class TargetState { NoEncounter, None, Alive, Dead };

// The row for no encounter differs from the row for no target: in the first the person has no
// fight component to ask, in the second it has one that names nobody.
struct AngerCase {
    TargetState target;
    bool becomesAngry;
};

class BeAngryTest : public ::testing::TestWithParam<AngerCase> {};

TEST_P(BeAngryTest, AngerNeedsALiveTarget)
{
    const AngerCase& c = GetParam();
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");
    town.start();
    // Dropped after the start, so the person has started normally and then has to cope with the
    // missing encounter.
    if (c.target == TargetState::NoEncounter)
        aki.person->m_fightEnc.reset();
    if (c.target == TargetState::Alive || c.target == TargetState::Dead)
        aki.person->SetFightingTarget(ben.root->ref());
    // The target is chosen while ben is alive and dies afterwards, so BeAngry must look at its
    // present health and not at the state when it was chosen.
    if (c.target == TargetState::Dead)
        ben.setHealth(0.0f);
    aki.person->BeAngry();
    EXPECT_EQ(aki.person->IsAngry(), c.becomesAngry);
    // The mood also selects the movement value: 1.0 when angry and 0.5 when the anger was refused.
    EXPECT_EQ(aki.person->GetMoveMotion(), c.becomesAngry ? 1.0f : 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Targets, BeAngryTest,
                         ::testing::Values(AngerCase{TargetState::NoEncounter, false},
                                           AngerCase{TargetState::None, false}, AngerCase{TargetState::Alive, true},
                                           AngerCase{TargetState::Dead, false}));

TEST_F(PersonIndividualManagerTest, CalmingDownDropsTheTarget)
{
    town.start();
    // Needed so that there is a target to drop; without it the checks below would pass on a person
    // that was never angry.
    angerAkiAtBen();
    ASSERT_TRUE(aki.person->IsAngry());
    aki.person->BeCalmdown();
    EXPECT_TRUE(aki.person->IsNormal());
    EXPECT_FALSE(aki.person->GetFightingTarget());
    EXPECT_FALSE(aki.person->GetIsTargetAlive());
}

TEST_F(PersonIndividualManagerTest, ATargetUnderTheOwnRootIsIgnored)
{
    town.start();
    // Three objects at different places in aki's own hierarchy, so that the test is about
    // belonging to the root and not only about being the root or the body.
    for (SceneObject* own : {aki.root, aki.body, aki.search->object().transform().parentObject()})
        aki.person->SetFightingTarget(own->ref());
    EXPECT_FALSE(aki.person->GetFightingTarget());
    aki.person->SetFightingTarget(ben.body->ref());  // any part of another person names its body
    EXPECT_EQ(aki.person->GetFightingTarget().get(), ben.body);
}

TEST_F(PersonIndividualManagerTest, ScaredSaysTheDyingLine)
{
    town.start();
    aki.person->BeScared();
    EXPECT_TRUE(aki.person->IsScared());
    // The line is there right after the call, before any frame has run.
    EXPECT_EQ(aki.speech->text, line(TalkOccasion::Dying));
}

// The icons and the mood line as the frame sees them, by health (of 30) and mood.
struct IconCase {
    // The first two fields are the input; the two icons and the line are what one frame should
    // make of them.
    float health;
    bool angry;
    bool angryIcon;
    bool scaredIcon;
    TalkOccasion line;  // Greeting stands for no line
};

class MoodIconTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(MoodIconTest, OneIconAtMostAndTheDyingLineWins)
{
    const IconCase& c = GetParam();
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");
    town.start();
    // Anger comes before the change of health, so the frame meets an angry person who is already
    // badly hurt, and the order of its rules decides the outcome.
    if (c.angry) {
        aki.person->SetFightingTarget(ben.root->ref());
        aki.person->BeAngry();
    }
    aki.setHealth(c.health);
    town.world.frame();
    EXPECT_EQ(aki.iconAngry->activeSelf(), c.angryIcon);
    EXPECT_EQ(aki.iconScared->activeSelf(), c.scaredIcon);
    // Greeting marks the rows in which nothing is said, so it is turned into empty text instead of
    // being looked up.
    const std::string expected = c.line == TalkOccasion::Greeting ? "" : aki.talking->LineFor(c.line);
    EXPECT_EQ(aki.speech->text, expected);
}

// The limit is strictly below a third: 10 of 30 shows nothing, 9.99 shows the scared icon and the
// dying line. That also beats anger, as the fifth row shows. At zero health both icons and the
// line are gone, even for an angry person.
INSTANTIATE_TEST_SUITE_P(Health, MoodIconTest,
                         ::testing::Values(IconCase{30.0f, false, false, false, TalkOccasion::Greeting},
                                           IconCase{10.0f, false, false, false, TalkOccasion::Greeting},  // a third
                                           IconCase{9.99f, false, false, true, TalkOccasion::Dying},
                                           IconCase{30.0f, true, true, false, TalkOccasion::Angry},
                                           IconCase{9.99f, true, false, true, TalkOccasion::Dying},
                                           IconCase{0.0f, true, false, false, TalkOccasion::Greeting}));

TEST_F(PersonIndividualManagerTest, AScaredPersonInGoodHealthShowsNoIcon)
{
    town.start();
    // The scared icon follows low health and not the mood, so a frightened person with full health
    // shows neither icon.
    aki.person->BeScared();
    town.world.frame();
    EXPECT_FALSE(aki.iconAngry->activeSelf());
    EXPECT_FALSE(aki.iconScared->activeSelf());
}

TEST_F(PersonIndividualManagerTest, AnAngryPersonSpeaksAtMostOnceInFourToSevenSeconds)
{
    Random::seed(11);
    town.start();
    angerAkiAtBen();
    town.world.frame();
    ASSERT_EQ(aki.speech->text, line(TalkOccasion::Angry));
    // Seconds after the first line at which a new line appears (the text goes
    // from empty to the line; each line fades after 2.5 s).
    std::vector<float> spoken;
    std::string previous = aki.speech->text;
    // Each frame runs before the text is read, so t is the time at the end of that frame. The
    // window of 7.1 s passes the longest pause of 7 s but stays below 8 s, twice the shortest, so
    // exactly one further line must fall into it.
    for (float t = test::TestWorld::kStep; t < 7.1f; t += test::TestWorld::kStep) {
        town.world.frame();
        // Counts the change from empty to some text. This works because a line fades after 2.5 s,
        // well before the earliest next one at 4 s.
        if (previous.empty() && !aki.speech->text.empty())
            spoken.push_back(t);
        previous = aki.speech->text;
    }
    ASSERT_EQ(spoken.size(), 1u);
    EXPECT_GE(spoken[0], 4.0f);
    // Two steps of slack, as both the end of the pause and the appearance of the text are seen
    // only on frame boundaries.
    EXPECT_LE(spoken[0], 7.0f + 2 * test::TestWorld::kStep);
}

TEST_F(PersonIndividualManagerTest, HidingThePersonDoesNotLeaveItMute)
{
    town.start();
    angerAkiAtBen();
    town.world.frame();
    // Confirms that the pause between lines is running when the person is hidden, which is the
    // state that could leave it mute.
    ASSERT_TRUE(aki.person->isMessageShown());
    aki.root->setActive(false);  // a spawner puts it away; its routines end
    // Longer than the longest pause of 7 s, yet the routine that would have ended the pause
    // stopped with the hiding. The person must therefore be able to speak on the first frame after
    // it returns.
    town.world.scene.runSeconds(8.0f, test::TestWorld::kStep);
    ASSERT_EQ(aki.speech->text, "");
    aki.root->setActive(true);
    town.world.frame();
    EXPECT_EQ(aki.speech->text, line(TalkOccasion::Angry));
}

// ---- following ---------------------------------------------------------------

struct FollowCase {
    // The first three fields are the conditions under which a following may hold; the last says
    // whether it survives one frame.
    bool withEncounter;
    bool angry;
    bool fightsTheFollowed;
    bool keepsFollowing;
};

class FollowingTest : public ::testing::TestWithParam<FollowCase> {};

TEST_P(FollowingTest, AFollowerCannotBeTalkedTo)
{
    const FollowCase& c = GetParam();
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");
    TestCharacter cai = town.person("Cai");
    town.start();
    // Everyone here has a target. Only whether it is the followed person ben or the bystander cai
    // changes, and a fight target alone does not end a following.
    aki.person->SetFightingTarget((c.fightsTheFollowed ? ben : cai).root->ref());
    if (c.angry)
        aki.person->BeAngry();
    // Removed only after BeAngry, which needs the encounter to find a living target.
    if (!c.withEncounter)
        aki.person->m_fightEnc.reset();
    aki.person->SetFollowing(ben.body->ref());
    // SetFollowing only records the wish. The frame applies the rules, and either keeps the
    // following and closes the person to talking or drops it again.
    town.world.frame();
    EXPECT_EQ(aki.person->isFollowing, c.keepsFollowing);
    EXPECT_EQ(aki.person->followingTarget.get(), c.keepsFollowing ? ben.body : nullptr);
    EXPECT_EQ(aki.talking->canTalking, !c.keepsFollowing);
}

// Each of the last three rows breaks a single condition: no encounter, an angry mood, or a fight
// with the very person being followed. Any one of them is enough to end the following.
INSTANTIATE_TEST_SUITE_P(Rules, FollowingTest,
                         ::testing::Values(FollowCase{true, false, false, true},
                                           FollowCase{false, false, false, false},
                                           FollowCase{true, true, false, false},
                                           FollowCase{true, false, true, false}));

TEST_F(PersonIndividualManagerTest, ReleasedFollowerIsTalkableAgainUnlessTheDesignerSaidNo)
{
    // Set before the start, so the person can tell the designer's choice from the flag it clears
    // itself while following.
    aki.talking->canTalking = false;
    town.start();
    aki.person->SetFollowing(ben.body->ref());
    town.world.frame();
    // The release gives back the designed value and not simply true: aki stays closed to talking,
    // while ben, whose flag was left alone, opens again.
    aki.person->ReleaseFollowing();
    town.world.frame();
    EXPECT_FALSE(aki.talking->canTalking);
    ben.person->SetFollowing(aki.body->ref());
    town.world.frame();
    ben.person->ReleaseFollowing();
    town.world.frame();
    EXPECT_TRUE(ben.talking->canTalking);
}

TEST_F(PersonIndividualManagerTest, AFollowerThePlayerHitsStopsFollowingAtTheNextFrame)
{
    SceneObject& player = town.player();
    // Set before the start so that the player counts as someone aki may fight.
    aki.fight->targetTag = MyCommon::playerRelationTag;
    town.start();
    aki.person->SetFollowing(player.child(0)->ref());
    town.world.frame();
    ASSERT_TRUE(aki.person->isFollowing);
    // The blow names the player's root as its source, but the target becomes the body, the same
    // object aki follows. That makes it a fight with the followed person, which ends the following
    // on the next frame.
    aki.health->ApplyDamage(DamageMessage::make(1.0f, Vec3(0.0f), HowAttackKind::Fist, player.ref()));
    town.world.frame();
    EXPECT_EQ(aki.person->GetFightingTarget().get(), player.child(0));
    EXPECT_FALSE(aki.person->isFollowing);
    EXPECT_FALSE(aki.person->followingTarget);
}

// ---- tree queries --------------------------------------------------------------

struct PurposeCase {
    // A row gives the purpose and the three answers the behaviour tree asks for. Destinations are
    // compared by object name.
    PurposeBehaviour purpose;
    const char* destination;  // the object's name
    bool correctPosition;
    const char* arrival;      // nullptr where it is drawn
};

class PurposeTest : public ::testing::TestWithParam<PurposeCase> {};

TEST_P(PurposeTest, DestinationAndArrivalByPurpose)
{
    const PurposeCase& c = GetParam();
    test::TownsfolkScene town;
    TestCharacter p = town.person("Aki");
    auto place = [&](const char* name) { return town.world.scene.createObject(name).ref(); };
    p.person->destinationMyHome = place("Home");
    p.person->destinationMyPlace = place("Place");
    p.person->destinationMyPlaceGym = place("Gym");
    p.person->destinationTrain = place("Train");
    // Only one entry, so the random choice among other places has a single possible result.
    p.person->destinationOtherPlace = {place("Other")};
    // Set before the start, which replaces None by GoSchool. The first two rows therefore expect
    // the same answers.
    p.person->m_purposeBehaviour = c.purpose;
    town.start();
    EXPECT_EQ(p.person->GetDestination()->name(), c.destination);
    EXPECT_EQ(p.person->IsDestinationCorrectPosition(), c.correctPosition);
    // The gym's motion is drawn at random and is checked in DrawnMotionsAndPlaces instead.
    if (c.arrival) {
        EXPECT_EQ(p.person->GetArrivalMotion(), c.arrival);
    }
}

// Both walker purposes share the destination of GoSchool but do not ask for the exact position.
// They differ from each other only in how the person sits down on arrival.
INSTANTIATE_TEST_SUITE_P(
    Purposes, PurposeTest,
    ::testing::Values(PurposeCase{PurposeBehaviour::None, "Place", true, "SitDown"},  // read as GoSchool
                      PurposeCase{PurposeBehaviour::GoSchool, "Place", true, "SitDown"},
                      PurposeCase{PurposeBehaviour::GoGym, "Gym", true, nullptr},
                      PurposeCase{PurposeBehaviour::Free, "Other", false, "None"},
                      PurposeCase{PurposeBehaviour::GoHome, "Home", true, "SitDown"},
                      PurposeCase{PurposeBehaviour::FreeWalker, "Place", false, "SitDown"},
                      PurposeCase{PurposeBehaviour::FreeEvilWalker, "Place", false, "PunkSitDown"},
                      PurposeCase{PurposeBehaviour::GoTrain, "Train", false, "SitDown"}));

// Draws made many times: every outcome shows up and nothing else does.
std::set<std::string> draws(const std::function<std::string()>& draw)
{
    // With two equally likely outcomes, the chance that 200 draws miss one of them is negligible.
    // Comparing the whole set also catches an outcome that should not occur.
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(draw());
    return seen;
}

TEST_F(PersonIndividualManagerTest, DrawnMotionsAndPlaces)
{
    Random::seed(7);
    aki.person->destinationOtherPlace = {town.world.scene.createObject("A").ref(),
                                         town.world.scene.createObject("B").ref()};
    town.start();
    PersonIndividualManager& p = *aki.person;
    // Changed after the start and without a frame, so the queries read the field at the moment of
    // the call.
    p.m_purposeBehaviour = PurposeBehaviour::GoGym;
    EXPECT_EQ(draws([&] { return p.GetArrivalMotion(); }), (std::set<std::string>{"SitUp", "Squat"}));
    p.m_purposeBehaviour = PurposeBehaviour::Free;
    EXPECT_EQ(draws([&] { return p.GetDestination()->name(); }), (std::set<std::string>{"A", "B"}));
    // The purpose is still Free, whose arrival motion would be None. The temper takes precedence
    // over it.
    p.personality = Personality::Temper;
    EXPECT_EQ(p.GetArrivalMotion(), "PunkSitDown");
    p.attackType = AttackType::Other;
    EXPECT_EQ(draws([&] { return p.GetAttackMotion(); }), (std::set<std::string>{"Kick", "Punch"}));
}

TEST_F(PersonIndividualManagerTest, AttackMotionByType)
{
    // These types have a fixed motion, so one call each is enough. The town is not started,
    // because the answer depends on the type alone.
    const std::pair<AttackType, const char*> cases[] = {{AttackType::Puncher, "Punch"},
                                                        {AttackType::Kicker, "Kick"},
                                                        {AttackType::Boxer, "PunchCombo"},
                                                        {AttackType::Monster, "Punch"}};
    for (const auto& [type, motion] : cases) {
        aki.person->attackType = type;
        EXPECT_EQ(aki.person->GetAttackMotion(), motion);
    }
}

TEST_F(PersonIndividualManagerTest, AttackIntervalIsTwoWithoutAnUpperBound)
{
    Random::seed(3);
    // The lower bound of 5 is ignored as well: with an upper bound of 0 the answer is a plain 2.
    aki.person->minAttackInterval = 5.0f;
    aki.person->maxAttackInterval = 0.0f;
    EXPECT_EQ(aki.person->GetAttackInterval(), 2.0f);
    aki.person->minAttackInterval = 0.5f;
    aki.person->maxAttackInterval = 1.5f;
    for (int i = 0; i < 100; ++i) {
        const float pause = aki.person->GetAttackInterval();
        EXPECT_GE(pause, 0.5f);
        EXPECT_LE(pause, 1.5f);
    }
}

// A snap round would sweep the fists through whoever stands beside at tens of
// metres a second; the turn takes frames, and the tree waits for it.
TEST_F(PersonIndividualManagerTest, FacingTheTargetTurnsAtABoundedSpeedUntilFaced)
{
    ben.body->transform().setPosition(Vec3(0, 0, -2));  // right behind aki, who faces +z
    town.start();
    angerAkiAtBen();
    // The largest turn allowed in one frame, in radians: the speed in degrees per second times the
    // length of a step.
    const float step = glm::radians(PersonIndividualManager::kFightTurnSpeed) * test::TestWorld::kStep;
    int frames = 0;
    Quat before = aki.body->transform().rotation();
    // Calling FaceFightingTarget in the condition is what turns the body; the frame at the end of
    // the loop only lets time pass. The limit of 100 stops the loop if the person never gets
    // round, and the check after it then fails.
    for (; frames < 100 && aki.person->FaceFightingTarget() == TaskStatus::Running; ++frames) {
        EXPECT_LE(angleBetween(before, aki.body->transform().rotation()), step + 1e-4f);
        before = aki.body->transform().rotation();
        town.world.frame();
    }
    EXPECT_GT(frames, 5) << "half a turn is not made in one step";
    EXPECT_LT(frames, 100);
    // A dot product above 0.99 means the body faces the target to within about 8 degrees.
    EXPECT_GT(glm::dot(aki.body->transform().forward(), Vec3(0, 0, -1)), 0.99f);
    EXPECT_EQ(aki.person->FaceFightingTarget(), TaskStatus::Success) << "faced, it stays faced";
    // Calming down drops the target. Success, and not Running, keeps a tree from waiting forever
    // for a turn towards nobody.
    aki.person->BeCalmdown();
    EXPECT_EQ(aki.person->FaceFightingTarget(), TaskStatus::Success) << "nobody to face";
}

// ---- knock-out -----------------------------------------------------------------

class DieTest : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(DieTest, KnockOutLabelInRedAndTheWorthPaidOnce)
{
    const auto [score, paid] = GetParam();
    test::TownsfolkScene town;
    TestCharacter p = town.person("Aki");
    // Set before the start, because that is where a score of 0 is replaced by the default.
    p.person->m_score = score;
    town.start();
    const int before = town.money->GetMoney();
    // Called twice on purpose: the second call must neither pay again nor add a second mark to the
    // label.
    p.person->Die();
    p.person->Die();
    EXPECT_EQ(p.label->text, "Aki [K.O]");
    EXPECT_EQ(p.label->color, Vec4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(town.money->GetMoney() - before, paid);
}

// A score of 0 pays the default of 10, and 25 pays 25. A negative score is not treated as unset:
// -5 takes 5 away from the player.
INSTANTIATE_TEST_SUITE_P(Scores, DieTest,
                         ::testing::Values(std::pair{0, 10}, std::pair{25, 25}, std::pair{-5, -5}));

TEST_F(PersonIndividualManagerTest, TheHealthComponentKnocksOutThroughDie)
{
    town.start();
    const int before = town.money->GetMoney();
    // Only the health is changed here. The knock-out has to reach the person through its health
    // component within the two frames, and it pays the default score of 10 because none was set.
    aki.setHealth(0.0f);
    town.world.frames(2);
    EXPECT_TRUE(aki.person->isDead());
    EXPECT_EQ(aki.label->text, "Aki [K.O]");
    EXPECT_EQ(town.money->GetMoney() - before, 10);
}

// ---- scene data ------------------------------------------------------------------

TEST(PersonIndividualManagerLoad, ScenesNameTheEnumerationsAndReferences)
{
    // The town is never started, so the loaded values stay as the scene gave them. A start would
    // reset the angry mood checked below.
    test::TownsfolkScene town;
    // Enumerations are written by the names of their values and references by object name. The
    // person names its own object, Goblin, for m_fightEnc, which has to resolve to the
    // FightEncounter component there.
    const auto scene = nlohmann::json::parse(R"({"objects": [
        {"name": "Home"},
        {"name": "Goblin", "tag": "PlayerAI", "components": [
            {"type": "FightEncounter", "fields": {"targetTag": "Player", "excludeTargetTag": "PlayerCar"}},
            {"type": "PersonIndividualManager", "fields": {
                "characterNameEnglish": "Gob", "m_score": 40, "gender": "Female", "mateGroup": "GroupGoblin",
                "personality": "Temper", "identify": "Goblin", "attackType": "Monster",
                "m_purposeBehaviour": "GoHome", "destinationMyHome": "Home",
                "m_fightEnc": "Goblin", "m_currentStatus": "Angry"}}],
         "children": [{"name": "Body"}]}]})");
    SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(town.world.scene, scene, "goblin.json");
    const auto* p = town.world.scene.find("Goblin")->getComponent<PersonIndividualManager>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_score, 40);
    EXPECT_EQ(p->gender, Gender::Female);
    EXPECT_EQ(p->mateGroup, MateGroup::GroupGoblin);
    EXPECT_EQ(p->personality, Personality::Temper);
    EXPECT_EQ(p->identify, Identify::Goblin);
    EXPECT_EQ(p->attackType, AttackType::Monster);
    EXPECT_EQ(p->m_purposeBehaviour, PurposeBehaviour::GoHome);
    EXPECT_EQ(p->m_currentStatus, Status::Angry);
    // Checks two fields together: the purpose GoHome selects the home, and the reference to it was
    // resolved to the object of that name.
    EXPECT_EQ(p->GetDestination()->name(), "Home");
    ASSERT_TRUE(p->m_fightEnc);
    // The tag comes from the scene's own FightEncounter entry, so reading it here shows that the
    // reference reached that component with its fields loaded.
    EXPECT_EQ(p->m_fightEnc->excludeTargetTag, "PlayerCar");
}

} // namespace
} // namespace torvel
