// Whom a person fights: the tag rules of a reported blow and of a bump, the
// target dropped when its health runs out, and a fight growing from a blow.
#include "game/people/FightEncounter.h"

#include "game/combat/DamageMessage.h"
#include "game/people/TownsfolkScene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::TestCharacter;

// One attacker root tagged `attackerTag` reported to a FightEncounter with the
// given tags, by a blow (exact tags) and by a bump (substring of targetTag).
struct TagCase {
    // An empty target tag matches no "Untagged" attacker by a blow, yet it is a substring of every
    // tag and so lets the bump through. An empty exclude tag bars nobody.
    const char* targetTag;
    const char* excludeTag;
    const char* attackerTag;
    // Whether each way of reporting should make the attacker's body the target. With target tag
    // "Player", an attacker tagged "PlayerAI" fails the exact match of a blow but passes the
    // substring match of a bump, unless the exclude tag names it.
    bool byBlow;
    bool byBump;
};

class FightTagTest : public ::testing::TestWithParam<TagCase> {};

TEST_P(FightTagTest, BlowsMatchExactlyBumpsBySubstringExcludeAlwaysWins)
{
    const TagCase& c = GetParam();
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki", MateGroup::None, c.targetTag);
    aki.fight->excludeTargetTag = c.excludeTag;
    TestCharacter ben = town.person("Ben");
    ben.root->setTag(c.attackerTag);
    town.start();

    // The report names the root, but the target that is kept is the body below it.
    aki.fight->SetFightingTarget(ben.root->ref());
    EXPECT_EQ(aki.fight->fightingTarget.get(), c.byBlow ? ben.body : nullptr) << "blow";
    // Clears the target, so a success of the blow cannot pass for a success of the bump.
    aki.fight->InitFightingTarget();
    test::TownsfolkScene::bumps(aki, *ben.body);
    EXPECT_EQ(aki.fight->fightingTarget.get(), c.byBump ? ben.body : nullptr) << "bump";
}

INSTANTIATE_TEST_SUITE_P(Tags, FightTagTest,
                         ::testing::Values(TagCase{"PlayerAI", "", "PlayerAI", true, true},
                                           TagCase{"Player", "", "PlayerAI", false, true},
                                           TagCase{"Player", "", "PlayerCar", false, true},
                                           TagCase{"Player", "PlayerCar", "PlayerCar", false, false},
                                           TagCase{"PlayerAI", "PlayerAI", "PlayerAI", false, false},
                                           TagCase{"PlayerAI", "", "Untagged", false, false},
                                           TagCase{"", "", "Untagged", false, true}));

TEST(FightEncounterNames, ABumpTellsPersonsApartByNameABlowByRoot)
{
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    // The shared name is deliberate. A bump takes a person of the same name for oneself and is
    // ignored, while a blow compares roots and accepts the twin.
    TestCharacter twin = town.person("Aki");
    town.start();
    test::TownsfolkScene::bumps(aki, *twin.body);
    EXPECT_FALSE(aki.fight->fightingTarget);
    aki.person->SetFightingTarget(twin.body->ref());
    EXPECT_EQ(aki.fight->fightingTarget.get(), twin.body);
    aki.fight->InitFightingTarget();
    aki.fight->SetFightingTarget(aki.body->ref());  // its own root, by the encounter itself
    EXPECT_FALSE(aki.fight->fightingTarget);
}

TEST(FightEncounterHealth, ATargetAtZeroIsGoneAtOnceAndDroppedAtTheNextFrame)
{
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");
    town.start();
    aki.person->SetFightingTarget(ben.root->ref());
    town.world.frame();
    // Stops the test here on failure, since the checks below mean nothing without a target.
    ASSERT_EQ(aki.fight->currentFightingTarget(), ben.body);
    ben.setHealth(9.0f);
    // Dying and alive are not opposites: at a health of 9 both are true, and only zero ends being
    // alive.
    EXPECT_TRUE(aki.person->GetIsTargetDying());
    EXPECT_TRUE(aki.person->GetIsTargetAlive());
    ben.setHealth(0.0f);
    // The getter on the person looks at the health right away and returns nothing, while the
    // stored field keeps the target until the next frame clears it.
    EXPECT_FALSE(aki.person->GetFightingTarget());
    EXPECT_TRUE(aki.fight->fightingTarget);  // left for the next tick
    // Ben's own knock-out runs in the same frame; the target is dropped either way.
    town.world.frame();
    EXPECT_FALSE(aki.fight->fightingTarget);
    EXPECT_EQ(aki.fight->currentFightingTarget(), nullptr);
}

TEST(FightEncounterHealth, ATargetWithoutHealthCountsAsAliveAndNeverDying)
{
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    SceneObject& statue = town.world.scene.createObject("Statue");
    statue.setTag(MyCommon::npcTag);
    // The statue gets a body but no health component, so there is nothing from which its death
    // could be read.
    SceneObject& statueBody = town.world.scene.createObject("Body", &statue);
    town.start();
    aki.person->SetFightingTarget(statue.ref());
    // Several frames give the per-frame check the chance to drop the target; missing health must
    // not be treated as zero.
    town.world.frames(3);
    EXPECT_EQ(aki.person->GetFightingTarget().get(), &statueBody);
    EXPECT_TRUE(aki.person->GetIsTargetAlive());
    EXPECT_FALSE(aki.person->GetIsTargetDying());
}

TEST(FightEncounterHealth, TheCachedHealthFollowsANewTarget)
{
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");
    TestCharacter cai = town.person("Cai");
    town.start();
    aki.person->SetFightingTarget(ben.root->ref());
    // This read matters for the test: it looks up Ben's health first, so a cache that is not
    // renewed would show up after the switch to Cai.
    EXPECT_EQ(aki.fight->GetTargetHealth(), ben.health);
    aki.person->SetFightingTarget(cai.root->ref());
    // Only Cai is set to zero. If Ben's health were still in use, the target would wrongly be
    // reported as alive.
    cai.setHealth(0.0f);
    EXPECT_EQ(aki.fight->GetTargetHealth(), cai.health);
    EXPECT_FALSE(aki.person->GetIsTargetAlive());
}

TEST(FightGrowth, ABlowThatNamesItsAttackerMakesTheVictimTargetIt)
{
    test::TownsfolkScene town;
    TestCharacter aki = town.person("Aki");
    TestCharacter ben = town.person("Ben");
    town.start();
    // The message carries Ben's root as the attacker. The test never sets a target itself, so the
    // one found below must have come from the damage.
    aki.health->ApplyDamage(DamageMessage::make(0.5f, Vec3(0.0f), HowAttackKind::NonPlayer, ben.root->ref()));
    EXPECT_EQ(aki.person->GetFightingTarget().get(), ben.body);
    aki.person->BeAngry();
    EXPECT_TRUE(aki.person->IsAngry());
}

} // namespace
} // namespace torvel
