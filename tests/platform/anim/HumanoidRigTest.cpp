/*
 * Checks the skeleton that HumanoidRig makes out of child objects, and how an Animator on the same
 * object finds and poses it. The fixture builds one character from the source data directory, and
 * the bones can be read without running a frame. The tests then look at the hierarchy and its
 * drawn segments, at rebuilding and cloning, and at who may write the bone rotations while the
 * animator is on or off.
 */
#include "platform/anim/Animator.h"
#include "platform/anim/BodySegment.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/DataPaths.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class HumanoidRigTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        character = &scene.createObject("Person");
        character->addComponent<HumanoidRig>();
        animator = &character->addComponent<Animator>();
        // The data root has to be set before this line, since the controller is looked up by name
        // in the current library.
        animator->setController(AnimationLibrary::current().controller("Townsperson"));
    }

    std::size_t objectsNamed(const std::string& name) const
    {
        std::size_t n = 0;
        scene.visitAll([&](SceneObject& o) {
            // Adds 1 for each match, as the comparison converts to 0 or 1. The callback returns
            // true so that the visit goes on to the remaining objects.
            n += o.name() == name;
            return true;
        });
        return n;
    }

    Scene scene;
    SceneObject* character = nullptr;
    Animator* animator = nullptr;
};

TEST_F(HumanoidRigTest, EveryBoneIsANamedChildWithADrawnSegment)
{
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const auto bone = static_cast<HumanBodyBones>(b);
        Transform* t = animator->GetBoneTransform(bone);
        // Stops at the first missing bone, because the lines below dereference it.
        ASSERT_NE(t, nullptr) << boneName(bone);
        EXPECT_EQ(t->object().name(), boneName(bone));
        EXPECT_TRUE(t->isChildOf(character->transform()));
        SceneObject* segment = t->object().find(HumanoidRig::kSegmentName);
        ASSERT_NE(segment, nullptr) << boneName(bone);
        EXPECT_NE(segment->getComponent<BodySegment>(), nullptr);
    }
    EXPECT_NE(character->find("Hips/Spine/Chest/Neck/Head"), nullptr);
    EXPECT_NE(character->find("Hips/RightUpperLeg/RightLowerLeg/RightFoot"), nullptr);
}

TEST_F(HumanoidRigTest, ShirtAndTrouserSegmentsTakeTheirColourAndTexture)
{
    HumanoidRig& rig = *character->getComponent<HumanoidRig>();
    rig.shirtColor = {0.1f, 0.2f, 0.3f, 1.0f};
    rig.shirtTexture = "school_shirt";
    rig.pantsTexture = "school_plaid";
    // The rig was already built when it was added, so the changed fields need another build to
    // reach the segments. segmentOf looks the segment up afresh on each call and so holds no
    // pointer from before the rebuild.
    rig.build();
    const auto segmentOf = [&](HumanBodyBones bone) {
        return animator->GetBoneTransform(bone)->object().find(HumanoidRig::kSegmentName)->getComponent<BodySegment>();
    };
    EXPECT_EQ(segmentOf(HumanBodyBones::Chest)->texture, "school_shirt");
    EXPECT_EQ(segmentOf(HumanBodyBones::Chest)->color, rig.shirtColor);
    EXPECT_EQ(segmentOf(HumanBodyBones::LeftUpperLeg)->texture, "school_plaid");
    EXPECT_EQ(segmentOf(HumanBodyBones::Head)->texture, "") << "skin stays plain";
}

TEST_F(HumanoidRigTest, RestPoseStandsOnTheGround)
{
    const float head = animator->GetBoneTransform(HumanBodyBones::Head)->position().y;
    const float foot = animator->GetBoneTransform(HumanBodyBones::LeftFoot)->position().y;
    EXPECT_GT(head, 1.4f);
    EXPECT_LT(head, 1.8f);
    // The character stands at height 0, so world heights are heights above the ground. The foot
    // bone itself lies slightly above it, between 0.03 and 0.09.
    EXPECT_NEAR(foot, 0.06f, 0.03f);
}

TEST_F(HumanoidRigTest, CopyAdoptsTheBonesInsteadOfBuildingASecondSet)
{
    SceneObject& copy = cloneObject(scene, *character, Vec3(5, 0, 0), kIdentityRotation);
    // One set for each character. The clone already brings copies of the bone objects, so a rig
    // that built its own as well would raise the count to 3.
    EXPECT_EQ(objectsNamed("Hips"), 2u);
    // The copy's animator must lead to the copy's own hips; a reference still pointing at the
    // original would pose the wrong character.
    EXPECT_EQ(copy.getComponent<Animator>()->GetBoneTransform(HumanBodyBones::Hips)->object().transform().parentObject(),
              &copy);
}

TEST_F(HumanoidRigTest, AnimatorPosesTheBonesFromTheClips)
{
    animator->Play("Squat");
    scene.runSeconds(0.8f, 0.02f);  // the bottom of the squat
    const Transform* hips = animator->GetBoneTransform(HumanBodyBones::Hips);
    EXPECT_LT(hips->localPosition().y, 0.65f);
    // The hips have come down and the knee is bent past a right angle, so the pose is a real squat
    // and not just a lowered body.
    EXPECT_GT(glm::degrees(glm::angle(animator->GetBoneTransform(HumanBodyBones::LeftLowerLeg)->localRotation())), 90.0f);
}

TEST_F(HumanoidRigTest, SwitchedOffAnimatorLeavesTheBonesToOthers)
{
    animator->setEnabled(false);  // a ragdoll takes over
    Transform* arm = animator->GetBoneTransform(HumanBodyBones::RightUpperArm);
    const Quat held = glm::angleAxis(1.0f, Vec3(1, 0, 0));
    arm->setLocalRotation(held);
    scene.runFrames(5, 0.02f);
    // Exact equality: over five frames the animator must not write the bone at all, not even a
    // value close to the one it holds.
    EXPECT_EQ(arm->localRotation(), held);
}

} // namespace
} // namespace torvel
