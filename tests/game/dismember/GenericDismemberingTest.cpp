/*
 * These tests sever limbs from a built person and check what follows for the limb, the manager and
 * the scene. Each one adds limbs to chosen bones, hurts them with Damage or takes them off
 * directly with LimbDie, then looks at the severed copies, the manager's health and the recorded
 * counts. Later cases run the physics and the clock to see where a copy lands and when it is
 * removed. The static helpers, LimbAt for finding a limb from a hit point and AddCollider for
 * choosing a collider, are tested through the same fixture.
 */
#include "game/dismember/GenericDismembering.h"

#include "DismemberTestWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

using LimbBone = HumanBodyBones;

class GenericDismemberingTest : public DismemberTestWorld {
protected:
    // The base set-up has to come first, because makePerson builds the person in the world it
    // prepares. With dieOnCripple off, the leg tests can check crippling by itself.
    void SetUp() override
    {
        DismemberTestWorld::SetUp();
        makePerson([](DismemberManager& m) { m.dieOnCripple = false; });
    }
};

TEST_F(GenericDismemberingTest, ComesOffOnTheBlowThatEmptiesItAndPassesScaledDamageOn)
{
    // Two blows of 3 are needed: the first leaves the limb with health, the second takes it past
    // zero. Both are passed on at half strength, so the manager ends at 10 - 6 * 0.5 = 7.
    GenericDismembering& arm = addLimb(LimbBone::LeftUpperArm, {.dmgMultiplier = 0.5f});
    arm.Damage(3.0f, true);
    EXPECT_FALSE(arm.isSevered());
    EXPECT_TRUE(severedCopies().empty());
    arm.Damage(3.0f, true);
    EXPECT_TRUE(arm.isSevered());
    EXPECT_EQ(severedCopies().size(), 1u);
    EXPECT_FLOAT_EQ(manager->GetHealth(), 10.0f - 6.0f * 0.5f);
    // One entry means the severing was reported once, not once per blow.
    EXPECT_EQ(counts.dismembered, std::vector<DAMAGETYPE>{DAMAGETYPE::ARM});
}

TEST_F(GenericDismemberingTest, BlowsThatMayNotDismemberLeaveItOnBelowZeroUntilOneThatMay)
{
    GenericDismembering& arm = addLimb(LimbBone::RightUpperArm, {});
    arm.Damage(3.0f, false);
    arm.Damage(3.0f, false);
    // The limb starts at 5, so two blows of 3 leave 5 - 6 = -1. Health is not clamped at zero, and
    // being below it does not sever the limb until a blow that may dismember arrives.
    EXPECT_FLOAT_EQ(arm.health, -1.0f);
    EXPECT_FALSE(arm.isSevered());
    // Even a small blow is enough here, since the health is already spent and only the permission
    // was lacking.
    arm.Damage(0.5f, true);
    EXPECT_TRUE(arm.isSevered());
}

TEST_F(GenericDismemberingTest, ALimbThatCannotDieStaysOnAndKeepsHurtingTheManager)
{
    GenericDismembering& head = addLimb(LimbBone::Head, {.part = DAMAGETYPE::HEAD, .cantDie = true});
    // A blow of 8 is more than the 5 health the arm above began with, yet the head stays. The
    // manager still takes the full amount, 10 - 8 = 2.
    head.Damage(8.0f, true);
    EXPECT_FALSE(head.isSevered());
    EXPECT_TRUE(muscleCollider(LimbBone::Head).isEnabled());
    EXPECT_FLOAT_EQ(manager->GetHealth(), 2.0f);
}

// The thigh takes the lower leg (a limb of its own) and the foot (a segment
// riding on the lower leg's muscle) into one copy with one body.
TEST_F(GenericDismemberingTest, AThighTakesEverythingBelowIntoOneCopyThatTakesNoFurtherHits)
{
    GenericDismembering& thigh = addLimb(LimbBone::LeftUpperLeg, {.part = DAMAGETYPE::THIGH});
    GenericDismembering& shin = addLimb(LimbBone::LeftLowerLeg, {.part = DAMAGETYPE::LEG});
    // Counted before the blow, because the severed segments are hidden afterwards and the count
    // would be 0. Thigh, lower leg and foot make the minimum of three.
    const int drawnBelow = shownSegmentsUnder(rigBone(LimbBone::LeftUpperLeg));
    ASSERT_GE(drawnBelow, 3);

    thigh.Damage(5.0f, Vec3(0, 0, 10), true);

    ASSERT_EQ(severedCopies().size(), 1u);
    SceneObject& copy = *severedCopies().front();
    EXPECT_EQ(copy.getComponentsInChildren<MeshRenderer>().size(), static_cast<std::size_t>(drawnBelow));
    const std::vector<RigidBody*> bodies = copy.getComponentsInChildren<RigidBody>();
    ASSERT_EQ(bodies.size(), 1u);
    // The single body carries the mass of both muscles that came away, so the joined copy weighs
    // as much as its parts did.
    EXPECT_FLOAT_EQ(bodies.front()->mass, muscleMass(LimbBone::LeftUpperLeg) + muscleMass(LimbBone::LeftLowerLeg));
    for (const MeshRenderer* piece : copy.getComponentsInChildren<MeshRenderer>())
        EXPECT_EQ(piece->object().tag(), LimbCopy::kPartsTag);
    EXPECT_EQ(shownSegmentsUnder(rigBone(LimbBone::LeftUpperLeg)), 0);
    // The other leg guards against hiding too much, which the zero on the line above could not
    // reveal.
    EXPECT_GT(shownSegmentsUnder(rigBone(LimbBone::RightUpperLeg)), 0);
    EXPECT_FALSE(muscleCollider(LimbBone::LeftUpperLeg).isEnabled());
    EXPECT_FALSE(muscleCollider(LimbBone::LeftLowerLeg).isEnabled());
    // Losing the thigh takes away walking and counts as one crippling, although the lower leg went
    // with it.
    EXPECT_FALSE(manager->canWalk());
    EXPECT_EQ(counts.cripple, 1);

    SceneObject& shinMuscle = *person.puppet->muscle(LimbBone::LeftLowerLeg)->object;
    EXPECT_EQ(GenericDismembering::LimbAt(shinMuscle, shinMuscle.transform().position()), nullptr);
    // The lower leg went with the thigh, so even a huge blow on it must not make a second copy or
    // a second report.
    shin.Damage(100.0f, true);
    EXPECT_EQ(severedCopies().size(), 1u);
    EXPECT_EQ(counts.dismembered.size(), 1u);
}

TEST_F(GenericDismemberingTest, ALowerLegOffFirstLeavesTheThighItsOwnPieceOnly)
{
    GenericDismembering& thigh = addLimb(LimbBone::RightUpperLeg, {.part = DAMAGETYPE::THIGH});
    GenericDismembering& shin = addLimb(LimbBone::RightLowerLeg, {.part = DAMAGETYPE::LEG});
    // The order matters: with the lower leg and foot already gone, the thigh's copy, the last in
    // the list, holds one drawn piece instead of the whole leg.
    shin.LimbDie();
    thigh.LimbDie();
    ASSERT_EQ(severedCopies().size(), 2u);
    EXPECT_EQ(severedCopies().back()->getComponentsInChildren<MeshRenderer>().size(), 1u);
}

// Made inside the character's own body volume and muscles, as in the town, a
// copy without a push drops where it came off and lies on the ground.
TEST_F(GenericDismemberingTest, AnUnpushedCopyFallsBesideTheCharacter)
{
    // A capsule 1.8 high centred at 0.9 stands on the ground and encloses the place where the arm
    // comes off. A copy that collided with it could be thrown aside, which the distance check
    // below would show.
    auto& volume = person.body->addComponent<CapsuleCollider>();
    volume.radius = 0.3f;
    volume.height = 1.8f;
    volume.center = {0, 0.9f, 0};
    auto& standing = person.body->addComponent<RigidBody>();
    standing.mass = 60.0f;
    standing.setFreezeRotation(true);
    frames(2);
    const Vec3 shoulder = rigBone(LimbBone::LeftUpperArm).transform().position();
    RigidBody* copy = addLimb(LimbBone::LeftUpperArm, {}).LimbDie();
    ASSERT_NE(copy, nullptr);
    seconds(1.5f);
    const Vec3 lying = copy->position();
    // Only the horizontal distance is compared with the shoulder. The height has its own bounds:
    // below 0.4 the copy has fallen, above 0 it has not sunk through the ground.
    EXPECT_LT(glm::length(Vec2(lying.x - shoulder.x, lying.z - shoulder.z)), 1.0f);
    EXPECT_LT(lying.y, 0.4f);
    EXPECT_GT(lying.y, 0.0f);
}

TEST_F(GenericDismemberingTest, TheCopyIsGoneTenSecondsAfterTheSevering)
{
    addLimb(LimbBone::LeftLowerArm, {}).LimbDie();
    // The two waits bracket the lifetime: the copy is still there 0.2 s before the end and gone
    // 0.2 s after it.
    seconds(LimbCopy::kLifetime - 0.2f);
    EXPECT_EQ(severedCopies().size(), 1u);
    seconds(0.4f);
    EXPECT_TRUE(severedCopies().empty());
}

// A blow on the body's volume reaches the limb of the nearest muscle, and
// none where the nearest is a muscle without a limb.
TEST_F(GenericDismemberingTest, ABlowOnTheBodyVolumeReachesTheNearestLimb)
{
    GenericDismembering& arm = addLimb(LimbBone::LeftLowerArm, {});
    SceneObject& body = *person.body;
    const Vec3 onForearm = rigBone(LimbBone::LeftLowerArm).find(HumanoidRig::kSegmentName)->transform().position();
    EXPECT_EQ(GenericDismembering::LimbAt(body, onForearm), &arm);
    const Vec3 onChest = rigBone(LimbBone::Chest).find(HumanoidRig::kSegmentName)->transform().position();
    EXPECT_EQ(GenericDismembering::LimbAt(body, onChest), nullptr);
    // Once severed, the limb no longer answers for its spot, and no neighbour takes its place.
    arm.LimbDie();
    EXPECT_EQ(GenericDismembering::LimbAt(body, onForearm), nullptr);
}

TEST_F(GenericDismemberingTest, ALargePieceGetsABoxOfItsWholeBoundsAndRestsOnTheGround)
{
    // The eight corners span 0.4 by 0.4 by 0.8. In y they run from -0.1 to 0.3, so the centre lies
    // at 0.1 and not at the origin, which shows whether the box takes the centre of the bounds as
    // well as their size.
    std::vector<MeshVertex> corners;
    for (float x : {-0.2f, 0.2f})
        for (float y : {-0.1f, 0.3f})
            for (float z : {-0.4f, 0.4f})
                corners.push_back({Vec3(x, y, z)});
    // The indices are all 0 because only their number matters here: a mesh exactly at the limit
    // already gets a box.
    const Mesh large(corners, std::vector<std::uint32_t>(LimbCopy::kMeshColliderIndexLimit, 0u));
    SceneObject& piece = scene.createObject("Piece");
    piece.transform().setPosition({5, 1, 0});  // clear of the person
    auto& body = piece.addComponent<RigidBody>();
    LimbCopy::AddCollider(piece, large);
    const BoxCollider* box = piece.getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, Vec3(0.4f, 0.4f, 0.8f));
    EXPECT_NEAR(box->center.y, 0.1f, 1e-6f);
    seconds(2.0f);
    // The underside lies 0.1 below the body: on the ground, whose top is at 0.
    EXPECT_NEAR(body.position().y - 0.1f, 0.0f, 0.03f);

    SceneObject& small = scene.createObject("SmallPiece");
    // The same corners with three indices stay under the limit and get a mesh collider.
    LimbCopy::AddCollider(small, Mesh(corners, {0, 1, 2}));
    EXPECT_NE(small.getComponent<MeshCollider>(), nullptr);
}

} // namespace
} // namespace torvel::test
