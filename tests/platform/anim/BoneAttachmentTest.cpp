// An object placed under a bone of a rig that is built at run time: it goes
// under the bone with the local placement the data gave it, moves with the
// bone from then on, and stays put when the rig or bone cannot be found.
#include "platform/anim/BoneAttachment.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/DataPaths.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kFrame;

class BoneAttachmentTest : public ::testing::Test {
protected:
    // Only sets the scene up: nothing is attached until a test runs a frame. The offset is given
    // while the fist is still a direct child of the character, and it is this local value that
    // must survive the move to the hand.
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        character = &scene.createObject("Person");
        character->addComponent<HumanoidRig>();
        fist = &scene.createObject("Fist", character);
        fist->transform().setLocalPosition(kOffset);
        attachment = &fist->addComponent<BoneAttachment>();
        attachment->rig = character->ref();
        attachment->bone = HumanBodyBones::RightHand;
    }

    const Vec3 kOffset{0.0f, -0.08f, 0.02f};
    Scene scene;
    SceneObject* character = nullptr;
    SceneObject* fist = nullptr;
    BoneAttachment* attachment = nullptr;
};

TEST_F(BoneAttachmentTest, GoesUnderTheBoneKeepingItsLocalPlacement)
{
    scene.runFrame(kFrame);
    SceneObject* hand = character->getComponent<HumanoidRig>()->boneObject(HumanBodyBones::RightHand);
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(attachment->isAttached());
    EXPECT_EQ(fist->transform().parentObject(), hand);
    // Compared exactly, so the local position has to be carried over as it is; working it out
    // again from world positions could leave rounding errors.
    EXPECT_EQ(fist->transform().localPosition(), kOffset);
    EXPECT_EQ(fist->root(), character) << "still the character's, for code that asks its root";
}

TEST_F(BoneAttachmentTest, FollowsTheBoneWhenItTurns)
{
    scene.runFrame(kFrame);
    HumanoidRig& rig = *character->getComponent<HumanoidRig>();
    Transform& shoulder = *rig.bone(HumanBodyBones::RightUpperArm);
    const Vec3 before = fist->transform().position();
    shoulder.setLocalRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0)) * shoulder.localRotation());
    // No frame runs between the two readings. The fist follows because it is a child of the hand,
    // not because something copies the position each frame.
    const Vec3 after = fist->transform().position();
    EXPECT_GT(glm::length(after - before), 0.3f) << "an arm raised by a quarter turn moves the hand far";
    // The fist stays within its offset of the hand, about 0.082 long, with a little room for
    // rounding.
    EXPECT_LT(glm::length(after - rig.bone(HumanBodyBones::RightHand)->position()), glm::length(kOffset) + 1e-4f);
}

TEST_F(BoneAttachmentTest, StaysWhereItIsWithoutARig)
{
    struct Case {
        const char* what;
        // Says whether the rig field is set, not whether a rig exists: the object it then refers
        // to has no HumanoidRig. The fixture's Person does have one in the same scene, and the hat
        // must not go to that instead.
        bool withRig;
    };
    for (const Case c : {Case{"no rig object", false}, Case{"an object without a rig", true}}) {
        SceneObject& other = scene.createObject(std::string("Other ") + c.what);
        SceneObject& hat = scene.createObject("Hat", &other);
        hat.transform().setLocalPosition(kOffset);
        auto& a = hat.addComponent<BoneAttachment>();
        if (c.withRig)
            a.rig = other.ref();
        scene.runFrame(kFrame);
        EXPECT_FALSE(a.isAttached()) << c.what;
        EXPECT_EQ(hat.transform().parentObject(), &other) << c.what;
        EXPECT_EQ(hat.transform().localPosition(), kOffset) << c.what;
    }
}

} // namespace
} // namespace torvel
