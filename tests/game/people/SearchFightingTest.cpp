// What a person does when an angry townsperson walks into its search volume:
// joins a group mate's fight, or stops to watch and turns to face it; and how
// long the watching lasts after the watched person has gone.
#include "game/people/SearchFighting.h"

#include "game/combat/DamageMessage.h"
#include "game/people/TownsfolkScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::TestCharacter;
using test::TownsfolkScene;

// Aki watches; Ben (group A) comes in; Cai and Dee are others in the fight.
class SearchFightingTest : public ::testing::Test {
protected:
    // Members are initialised in the order of declaration, so the town must stay first: the player
    // and the three persons below are made from it.
    TownsfolkScene town;
    SceneObject& player = town.player();
    TestCharacter aki = town.person("Aki", MateGroup::GroupA);
    TestCharacter ben = town.person("Ben", MateGroup::GroupA);
    TestCharacter cai = town.person("Cai", MateGroup::GroupB);

    // Starts the town only after all three persons exist, since the member initialisers have run
    // by then.
    void SetUp() override { town.start(); }
    // Makes only the first person angry; the second is just named as the target. The target is
    // handed over as a root, while the tests compare the target of a person who joins with the
    // body.
    static void fight(const TestCharacter& who, const TestCharacter& whom)
    {
        who.person->SetFightingTarget(whom.root->ref());
        who.person->BeAngry();
    }
};

TEST_F(SearchFightingTest, AnAngryMateDrawsThePersonIntoTheSameFight)
{
    // The fight has to be set up before the entry, because what Aki does is decided when the
    // collider comes in.
    fight(ben, cai);
    TownsfolkScene::enters(aki, ben.collider());
    EXPECT_EQ(aki.person->GetFightingTarget().get(), cai.body);
    EXPECT_TRUE(aki.person->IsAngry());
    EXPECT_FALSE(aki.search->GetIsLookingFight());  // joining is not watching
    EXPECT_FALSE(aki.person->isLookingOtherFighting);
}

TEST_F(SearchFightingTest, ABlowOnOneMateSpreadsToTheOtherWhenItComesBy)
{
    // No target is set by hand here. Cai can reach Ben, and through him Aki, only as the sender
    // named in the damage message.
    ben.health->ApplyDamage(DamageMessage::make(0.5f, Vec3(0.0f), HowAttackKind::NonPlayer, cai.root->ref()));
    ben.person->BeAngry();  // as its tree does on a live target
    TownsfolkScene::enters(aki, ben.collider());
    EXPECT_EQ(aki.person->GetFightingTarget().get(), cai.body);
    EXPECT_TRUE(aki.person->IsAngry());
    // With Cai's health at zero, one frame is enough for both mates to lose their target.
    cai.setHealth(0.0f);
    town.world.frame();
    EXPECT_FALSE(aki.person->GetFightingTarget());
    EXPECT_FALSE(ben.person->GetFightingTarget());
}

// The cases in which nobody is joined: what Aki ends up doing.
enum class Setup { MateWithoutTarget, MateFightingAki, AkiFollowsPlayer, AngryStranger, CalmMate };

struct WatchCase {
    Setup setup;
    bool watches;
};

// Takes the town and its persons from the plain fixture and adds only the parameter, so both
// groups of tests run on the same scene.
class SearchFightingWatchTest : public SearchFightingTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(SearchFightingWatchTest, WatchesStrangersAndNeverHelpsAgainstItself)
{
    // Ben is the one who comes in, except in the stranger case, where Cai of group B does.
    const TestCharacter* comer = &ben;
    switch (GetParam().setup) {
    case Setup::MateWithoutTarget:
        fight(ben, cai);
        cai.setHealth(0.0f);  // ben stays angry, but holds no live target
        break;
    // Ben's target is Aki itself, so joining him would turn Aki on itself. It neither joins nor
    // watches.
    case Setup::MateFightingAki: fight(ben, aki); break;
    case Setup::AkiFollowsPlayer:
        fight(ben, cai);
        // Ben is an angry mate with a live target, which would draw Aki in as in the first test;
        // following the player turns that into watching.
        aki.person->SetFollowing(player.child(0)->ref());
        break;
    case Setup::AngryStranger:
        fight(cai, ben);
        comer = &cai;
        break;
    case Setup::CalmMate: break;
    }
    TownsfolkScene::enters(aki, comer->collider());
    // These two checks hold in all five cases; only the watching differs between them.
    EXPECT_FALSE(aki.person->GetFightingTarget());
    EXPECT_TRUE(aki.person->IsNormal());
    EXPECT_EQ(aki.person->isLookingOtherFighting, GetParam().watches);
    EXPECT_EQ(aki.person->lookingOtherFightingTarget.get(), GetParam().watches ? comer->body : nullptr);
    EXPECT_EQ(aki.search->lookingCharacter(), comer->body);  // remembered in every case
}

INSTANTIATE_TEST_SUITE_P(Newcomers, SearchFightingWatchTest,
                         ::testing::Values(WatchCase{Setup::MateWithoutTarget, false},
                                           WatchCase{Setup::MateFightingAki, false},
                                           WatchCase{Setup::AkiFollowsPlayer, true},
                                           WatchCase{Setup::AngryStranger, true},
                                           WatchCase{Setup::CalmMate, false}));

TEST_F(SearchFightingTest, OwnCollidersAndNonTownspeopleAreIgnored)
{
    fight(ben, cai);
    TownsfolkScene::enters(aki, aki.collider());
    TownsfolkScene::enters(aki, *player.child(0)->getComponent<Collider>());
    EXPECT_EQ(aki.search->lookingCharacter(), nullptr);
    EXPECT_FALSE(aki.search->GetIsLookingFight());
}

TEST_F(SearchFightingTest, TheWatcherTurnsToFaceTheFight)
{
    fight(cai, ben);
    // Cai is moved before the entry and stands on the -z side, so facing the fight means a forward
    // of x = 0 and z = -1. One frame must complete the turn, as the tolerance leaves no room for a
    // gradual one.
    cai.body->transform().setPosition({0.0f, 0.0f, -4.0f});
    TownsfolkScene::enters(aki, cai.collider());
    town.world.frame();
    const Vec3 forward = aki.body->transform().forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

TEST_F(SearchFightingTest, ACalmComerTurningAngryLaterIsNotWatchedUntilItComesAgain)
{
    TownsfolkScene::enters(aki, cai.collider());
    fight(cai, ben);
    // The other tests see a refresh take effect within 5.1 seconds, so 5.5 seconds cover one. It
    // can end watching but does not begin it; that takes a new entry.
    town.world.scene.runSeconds(5.5f, test::TestWorld::kStep);
    EXPECT_FALSE(aki.person->isLookingOtherFighting);
    TownsfolkScene::leaves(aki, cai.collider());
    TownsfolkScene::enters(aki, cai.collider());
    EXPECT_TRUE(aki.person->isLookingOtherFighting);
}

// The refresh runs on its own clock and is not set off by leaving. Cai goes after 1.0 second and
// the flag is still up; after 4.1 more, 5.1 in all, it has been cleared.
TEST_F(SearchFightingTest, WatchingLastsUntilTheNextRefreshAfterTheWatchedLeaves)
{
    fight(cai, ben);
    TownsfolkScene::enters(aki, cai.collider());
    ASSERT_TRUE(aki.person->isLookingOtherFighting);
    town.world.scene.runSeconds(1.0f, test::TestWorld::kStep);
    TownsfolkScene::leaves(aki, cai.collider());
    EXPECT_EQ(aki.search->currentLookingCharacter(), nullptr);
    EXPECT_TRUE(aki.person->isLookingOtherFighting);  // stale until the refresh
    town.world.scene.runSeconds(4.1f, test::TestWorld::kStep);
    EXPECT_FALSE(aki.person->isLookingOtherFighting);
}

TEST_F(SearchFightingTest, AWatcherShownAgainStillRefreshes)
{
    fight(cai, ben);
    TownsfolkScene::enters(aki, cai.collider());
    // The frame spent inactive lets the hiding take effect. If the refresh stopped with it and did
    // not start again, the watching flag would stay up for good, since leaving alone does not
    // clear it.
    aki.root->setActive(false);
    town.world.frame();
    aki.root->setActive(true);
    TownsfolkScene::leaves(aki, cai.collider());
    town.world.scene.runSeconds(5.1f, test::TestWorld::kStep);
    EXPECT_FALSE(aki.person->isLookingOtherFighting);
}

TEST_F(SearchFightingTest, WatchingEndsWhenTheWatchedCalmsDown)
{
    fight(cai, ben);
    TownsfolkScene::enters(aki, cai.collider());
    // No frame runs after this call and Cai has not left, so calming down must end the watching by
    // itself and at once.
    cai.person->BeCalmdown();
    EXPECT_FALSE(aki.search->GetIsLookingFight());
    EXPECT_FALSE(aki.person->isLookingOtherFighting);
    EXPECT_EQ(aki.person->lookingOtherFightingTarget.get(), nullptr);
}

} // namespace
} // namespace torvel
