/*
 * Checks the ragdoll puppet as a whole: its muscles, modes, resting, death and loading from data.
 * Many tests pose the animated bones, step the scene, and compare the muscles' world positions and
 * rotations with the bones they follow. While the puppet is pinned, motion runs from bones to
 * muscles; after Kill the visible hips go down with the falling muscles. Raycasts through the
 * chest tell whether the bodies are in the physics world. Changes of pose, mode or fields are
 * followed by stepped frames before their effect is judged.
 */
#include "PuppetTestWorld.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/BloodSplashEmitter.h"
#include "platform/scene/SceneLoader.h"

#include <map>

namespace torvel::testing_puppet {
namespace {

using B = HumanBodyBones;

class RagdollPuppetTest : public PuppetTestWorld {
protected:
    // A pose away from the rest pose, with bent knees and elbows, so a puppet
    // that only keeps its rest pose or loses a joint shows.
    void strikeAPose(const Character& c)
    {
        // Rotations are local, so the hip's -40 and the knee's 60 about the same axis leave the
        // lower leg turned 20 degrees relative to the hips.
        bone(c, B::LeftUpperLeg).setLocalRotation(quatFromEulerDegrees({-40, 0, 0}));
        bone(c, B::LeftLowerLeg).setLocalRotation(quatFromEulerDegrees({60, 0, 0}));
        bone(c, B::RightUpperArm).setLocalRotation(quatFromEulerDegrees({-70, 0, 20}));
        bone(c, B::RightLowerArm).setLocalRotation(quatFromEulerDegrees({-50, 0, 0}));
        bone(c, B::Spine).setLocalRotation(quatFromEulerDegrees({15, 0, 0}));
        bone(c, B::Head).setLocalRotation(quatFromEulerDegrees({-10, 20, 0}));
    }

    // Compares world transforms, not local ones, so a puppet that keeps the right shape in the
    // wrong place or facing still fails.
    void expectOnTarget(const Character& c, float metres, float degrees)
    {
        for (const Muscle& m : c.puppet->muscles()) {
            const Transform& t = m.object->transform();
            EXPECT_LT(glm::length(t.position() - bone(c, m.bone).position()), metres) << boneName(m.bone);
            EXPECT_LT(angleBetween(t.rotation(), bone(c, m.bone).rotation()), degrees) << boneName(m.bone);
        }
    }

    // Where each muscle sits in its parent muscle's frame; joints keep it.
    static std::map<B, Vec3> jointOffsets(const Character& c)
    {
        std::map<B, Vec3> offsets;
        const auto& muscles = c.puppet->muscles();
        // A negative parent index marks a muscle that hangs from no other, so it gets no entry.
        for (const Muscle& m : muscles)
            if (m.parent >= 0)
                offsets[m.bone] = muscles[static_cast<std::size_t>(m.parent)].object->transform().inverseTransformPoint(
                    m.object->transform().position());
        return offsets;
    }
};

TEST_F(RagdollPuppetTest, BuildsOneMusclePerMajorBoneWithBodyColliderAndJoint)
{
    const Character c = character();
    frames(1);
    ASSERT_TRUE(c.puppet->isBuilt());
    EXPECT_EQ(c.puppet->muscles().size(), 12u);
    for (const Muscle& m : c.puppet->muscles()) {
        ASSERT_TRUE(m.object) << boneName(m.bone);
        EXPECT_TRUE(m.object->transform().isChildOf(c.puppet->transform()));
        EXPECT_TRUE(m.body && m.collider) << boneName(m.bone);
        // Hips is the root of the chain and has nothing to hang from, so it is the one muscle
        // without a joint.
        EXPECT_EQ(m.joint.empty(), m.bone == B::Hips) << boneName(m.bone);
    }
    EXPECT_NE(c.puppet->rightHandSlot(), nullptr);
}

TEST_F(RagdollPuppetTest, PinnedPuppetHoldsItsPoseForThreeSeconds)
{
    const Character c = character();
    strikeAPose(c);
    // This is 150 steps under gravity, so a drive that sagged a little in each one would drift
    // past the 2 cm limit.
    seconds(3.0f);
    expectOnTarget(c, 0.02f, 3.0f);
    // Fully pinned, the animated bones keep the animation's pose.
    EXPECT_NEAR(eulerDegrees(bone(c, B::LeftLowerLeg).localRotation()).x, 60.0f, 0.01f);
}

TEST_F(RagdollPuppetTest, KilledPuppetFallsLimpAndStaysInOnePiece)
{
    const Character c = character();
    seconds(0.5f);
    // Captured while standing, as the reference for joints that may bend later but must not pull
    // apart. The before.at(b) lookup below relies on both maps holding the same bones.
    const auto before = jointOffsets(c);
    const float standing = muscleOf(c, B::Hips).position().y;
    c.puppet->Kill();
    seconds(3.0f);
    EXPECT_EQ(c.puppet->state, PuppetState::Dead);
    EXPECT_LT(muscleOf(c, B::Hips).position().y, standing - 0.5f);
    for (const auto& [b, offset] : jointOffsets(c))
        EXPECT_LT(glm::length(offset - before.at(b)), 0.03f) << boneName(b);
    // What the player sees falls with it.
    EXPECT_NEAR(bone(c, B::Hips).position().y, muscleOf(c, B::Hips).position().y, 0.01f);
}

TEST_F(RagdollPuppetTest, KillingAKinematicPuppetLetsItFall)
{
    const Character c = character();
    c.puppet->setMode(PuppetMode::Kinematic);
    seconds(0.2f);
    c.puppet->Kill();
    seconds(2.0f);
    // Kinematic bodies ignore gravity, so Kill has to switch the mode for the fall to happen.
    EXPECT_EQ(c.puppet->mode, PuppetMode::Active);
    EXPECT_LT(muscleOf(c, B::Hips).position().y, 0.5f);
}

TEST_F(RagdollPuppetTest, KinematicModeFollowsTheBonesExactly)
{
    const Character c = character();
    c.puppet->setMode(PuppetMode::Kinematic);
    frames(2);
    strikeAPose(c);
    // The root jumps about 3.6 m and the body turns 90 degrees at once. Kinematic muscles must be
    // there within two frames, to a tenth of a millimetre.
    c.root->transform().setPosition({3, 0, -2});
    c.body->transform().setRotation(quatFromEulerDegrees({0, 90, 0}));
    frames(2);
    expectOnTarget(c, 1e-4f, 0.05f);
    EXPECT_TRUE(bodyOf(c, B::Chest).isKinematic);
}

TEST_F(RagdollPuppetTest, DisabledModeTakesTheBodiesOutOfTheWorldAndActiveBringsThemBack)
{
    const Character c = character();
    frames(5);
    PhysicsWorld& world = PhysicsWorld::of(scene);
    // Saved before disabling, because the same ray has to be cast in both states. It starts 2 m
    // from this point on the -z side and ends 2 m beyond it.
    const Vec3 chest = bodyOf(c, B::Chest).position() + Vec3(0, 0.1f, 0);
    ASSERT_TRUE(world.raycast(chest + Vec3(0, 0, -2), {0, 0, 1}, 4.0f).has_value());

    c.puppet->setMode(PuppetMode::Disabled);
    frames(2);
    EXPECT_FALSE(world.raycast(chest + Vec3(0, 0, -2), {0, 0, 1}, 4.0f).has_value());

    // Posed while the bodies are out of the world, so coming back has to pick up a pose the
    // muscles did not follow on the way.
    strikeAPose(c);
    c.puppet->setMode(PuppetMode::Active);
    seconds(1.0f);
    expectOnTarget(c, 0.02f, 3.0f);
}

TEST_F(RagdollPuppetTest, RestsOutOfTheWorldUntilAWakerComesNear)
{
    constexpr int kWakerLayer = 20;
    const Character c = character();
    // A bit mask with only bit 20 set, so objects on other layers do not count as wakers.
    c.puppet->wakeLayers = 1 << kWakerLayer;
    c.puppet->wakeDistance = 5.0f;
    SceneObject& waker = scene.createObject("Waker");
    waker.setLayer(kWakerLayer);
    waker.addComponent<SphereCollider>().radius = 0.3f;
    waker.transform().setPosition({12, 1, 0});
    frames(10);
    PhysicsWorld& world = PhysicsWorld::of(scene);
    const Vec3 chest(0, 1.3f, 0);
    EXPECT_TRUE(c.puppet->isResting());
    EXPECT_FALSE(world.raycast(chest + Vec3(0, 0, -2), {0, 0, 1}, 4.0f).has_value());

    // 4 m is inside the 5 m wake distance. The pose changes at the same moment, so the waking
    // muscles cannot rely on the pose they went to rest in.
    waker.transform().setPosition({4, 1, 0});
    strikeAPose(c);
    frames(8);
    EXPECT_FALSE(c.puppet->isResting());
    EXPECT_TRUE(world.raycast(chest + Vec3(0, 0, -2), {0, 0, 1}, 4.0f).has_value());
    seconds(1.0f);
    expectOnTarget(c, 0.02f, 3.0f);

    // Back to rest only beyond the wake distance and its margin.
    waker.transform().setPosition({5.5f, 1, 0});
    // 5.5 m is past the distance that wakes the puppet but still within the margin. Without that
    // gap, a waker hovering around 5 m would switch the bodies in and out repeatedly.
    frames(10);
    EXPECT_FALSE(c.puppet->isResting());
    waker.transform().setPosition({12, 1, 0});
    frames(10);
    EXPECT_TRUE(c.puppet->isResting());
}

TEST_F(RagdollPuppetTest, ARestingPuppetKilledFallsFromItsAnimatedPose)
{
    const Character c = character();
    // Nothing in this test is put on layer 20, so the puppet goes to rest and stays there until it
    // is killed.
    c.puppet->wakeLayers = 1 << 20;
    seconds(0.5f);
    ASSERT_TRUE(c.puppet->isResting());
    strikeAPose(c);
    frames(1);
    c.puppet->Kill();
    // Two steps of free fall move a body only about 1 cm, so the check below still catches the
    // start of the fall.
    frames(2);
    // Joints are built at rest, then the body takes the pose it was shown in.
    EXPECT_NEAR(angleBetween(muscleOf(c, B::LeftLowerLeg).rotation(), bone(c, B::LeftLowerLeg).rotation()), 0.0f, 5.0f);
    seconds(3.0f);
    EXPECT_FALSE(c.puppet->isResting());
    EXPECT_LT(muscleOf(c, B::Hips).position().y, 0.5f);
}

TEST_F(RagdollPuppetTest, ShownAgainElsewhereItFollowsWithoutBeingFlungBack)
{
    Character c = character();
    seconds(0.5f);
    c.root->setActive(false);
    frames(2);
    // Root and puppet are moved together while hidden. A muscle that kept its old position would
    // be about 41 m from its bone when shown again.
    c.root->transform().setPosition({40, 0, 10});
    c.puppet->transform().setPosition({40, 0, 10});
    c.root->setActive(true);
    strikeAPose(c);
    seconds(1.0f);
    expectOnTarget(c, 0.02f, 3.0f);
    // Being on target is not enough: speed left over from catching up would show here.
    for (const Muscle& m : c.puppet->muscles())
        EXPECT_LT(glm::length(m.body->velocity()), 0.5f) << boneName(m.bone);
}

TEST_F(RagdollPuppetTest, MuscleCollisionTellsWhichPuppetAColliderBelongsTo)
{
    const Character first = character("First");
    const Character second = character("Second", {3, 0, 0});
    // Sits on the animated body, not on a muscle, so it is part of the character but belongs to no
    // puppet.
    auto& capsule = first.body->addComponent<CapsuleCollider>();
    frames(1);
    for (const Character* c : {&first, &second})
        for (const Muscle& m : c->puppet->muscles()) {
            EXPECT_EQ(MuscleCollision::puppetOf(*m.collider), c->puppet) << boneName(m.bone);
            EXPECT_EQ(MuscleCollision::of(*m.collider)->bone, m.bone);
        }
    EXPECT_EQ(MuscleCollision::puppetOf(capsule), nullptr);
}

TEST_F(RagdollPuppetTest, TheBodysOwnCapsuleDoesNotPushThePuppet)
{
    const Character c = character();
    // Reaching from the ground to 1.8 m with a radius of 0.3 m, this capsule overlaps the standing
    // puppet, so contact between them would shove muscles off target.
    auto& capsule = c.body->addComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    // The puppet was built before the capsule came; hiding and showing it
    // again is how a character gets a new collider in the game.
    frames(1);
    c.root->setActive(false);
    c.root->setActive(true);
    seconds(1.0f);
    expectOnTarget(c, 0.02f, 3.0f);
}

TEST_F(RagdollPuppetTest, SolverIterationCountReachesEveryBodyWhenTheFieldIsWritten)
{
    const Character c = character();
    frames(1);
    EXPECT_EQ(bodyOf(c, B::Head).solverIterations, 6);
    // The field is written directly rather than through a method; one frame later the bodies must
    // carry 6 * 10 = 60.
    c.puppet->solverIterationCount *= 10;
    frames(1);
    for (const Muscle& m : c.puppet->muscles())
        EXPECT_EQ(m.body->solverIterations, 60) << boneName(m.bone);
    c.puppet->solverIterationCount /= 10;
    frames(1);
    EXPECT_EQ(bodyOf(c, B::LeftLowerLeg).solverIterations, 6);
}

TEST_F(RagdollPuppetTest, TheSceneSetsUpThePlayersPuppetFromData)
{
    // targetRoot is a path from the scene's root level, naming the Body object that holds the rig.
    // The data uses 8 iterations and 10 drops where other tests see 6 and 40, so a field that was
    // ignored would show.
    const auto document = nlohmann::json::parse(R"({"objects": [{"name": "Player", "children": [
        {"name": "Body", "components": [{"type": "HumanoidRig", "fields": {"rig": "Humanoid", "showBody": false}}]},
        {"name": "Puppet", "components": [
            {"type": "RagdollPuppet", "fields": {"targetRoot": "Player/Body", "mode": "Kinematic",
                                                 "solverIterationCount": 8, "pinWeight": 0.5}},
            {"type": "PuppetBehaviour", "fields": {"canGetUp": false}},
            {"type": "BloodSplashEmitter", "fields": {"maxParticles": 10}}]}]}]})");
    SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(scene, document, "puppet.json");
    frames(2);
    auto* puppet = scene.findObjectOfType<RagdollPuppet>();
    ASSERT_NE(puppet, nullptr);
    ASSERT_TRUE(puppet->isBuilt());
    EXPECT_EQ(puppet->mode, PuppetMode::Kinematic);
    EXPECT_EQ(puppet->pinWeight, 0.5f);
    const RigidBody& chest = *puppet->muscle(B::Chest)->body;
    EXPECT_TRUE(chest.isKinematic);
    EXPECT_EQ(chest.solverIterations, 8);
    ASSERT_NE(puppet->behaviour<PuppetBehaviour>(), nullptr);
    EXPECT_FALSE(puppet->behaviour<PuppetBehaviour>()->canGetUp);
    // A strength of 1e6 is far above the cap, so the result is the loaded maxParticles itself.
    EXPECT_EQ(scene.findObjectOfType<BloodSplashEmitter>()->particleCountFor(1e6f), 10);
}

} // namespace
} // namespace torvel::testing_puppet
