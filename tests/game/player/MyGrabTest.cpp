/*
 * Checks how MyGrab takes hold of a knocked-out person's ragdoll part and lets it go again. The
 * fixture puts a MyGrab on a hand under the player's body and builds persons with a part to grab.
 * Tests name a candidate through zoneEntered, run frames and toggle the grab button, then look at
 * the joint on the hand, the prompt and the settings a hold changes. Those settings start from
 * known values, so both the change and the return can be seen.
 */
#include "game/player/MyGrab.h"

#include "game/combat/HealthTestWorld.h"
#include "game/player/MyController.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/RagdollPuppet.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

// Given both to MyGrab's grabLayer and to the parts partOf makes. A part on a different layer is
// refused.
constexpr int kGrabTestLayer = 15;

// A person's ragdoll part: a body with a collider, marked as a muscle of the
// person's puppet, whose balance behaviour lets it get up.
struct GrabbablePart {
    SceneObject* part = nullptr;
    PuppetBehaviour* balance = nullptr;
    // Dereferences without a check, so it is valid only for a part built by partOf, which adds the
    // sphere collider.
    Collider& collider() const { return *part->getComponent<SphereCollider>(); }
};

class MyGrabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        h.w.scene.addService<InputService>().addSource(input);
        SceneObject& canvas = *h.w.scene.find("_HudCanvas", true);
        SceneObject& line = h.w.scene.createObject("TextInfo2", &canvas);
        prompt = &line.addComponent<UiText>();
        ownPuppet = &h.player.root->child(1)->addComponent<RagdollPuppet>();
        // Differs from the 60 used during a hold, so tests can tell an untouched or restored count
        // from a raised one.
        ownPuppet->solverIterationCount = 6;
        control = &h.player.body->addComponent<MyController>();
        hand = &h.w.scene.createObject("GrabHand", h.player.body);
        // The hand stays inactive until its colliders, body and MyGrab references are all in
        // place, and is switched on only then.
        hand->setActive(false);
        // The order of these two colliders matters: the trigger is index 0 and the solid one index
        // 1, and the collision checks fetch the solid one as getComponents()[1].
        hand->addComponent<SphereCollider>().isTrigger = true;
        hand->addComponent<SphereCollider>().radius = 0.1f;
        handBody = &hand->addComponent<RigidBody>();
        handBody->isKinematic = true;
        handBody->mass = 2.0f;
        grab = &hand->addComponent<MyGrab>();
        grab->ragdollPuppet = ownPuppet->ref<RagdollPuppet>();
        grab->userControl = control->ref<MyController>();
        grab->grabLayer = kGrabTestLayer;
        grab->GrabPoint = hand->ref();
        hand->setActive(true);
        taro = h.person();
        taroPart = partOf(*taro.root);
        h.start();
    }

    // Builds Puppet under the person's root and Hips under Puppet. The balance behaviour sits on
    // the puppet object, while body, collider and muscle mark sit on the hips, and the muscle's
    // puppet reference links the two.
    GrabbablePart partOf(SceneObject& root)
    {
        SceneObject& puppetObject = h.w.scene.createObject("Puppet", &root);
        auto& puppet = puppetObject.addComponent<RagdollPuppet>();
        GrabbablePart made;
        made.balance = &puppetObject.addComponent<PuppetBehaviour>();
        made.part = &h.w.scene.createObject("Hips", &puppetObject);
        made.part->setLayer(kGrabTestLayer);
        made.part->addComponent<SphereCollider>().radius = 0.2f;
        made.part->addComponent<RigidBody>().useGravity = false;
        made.part->addComponent<MuscleCollision>().puppet = puppet.ref<RagdollPuppet>();
        return made;
    }
    // One full toggle over two frames, button down and then up. It grabs when nothing is held and
    // lets go when something is.
    void pressGrab()
    {
        input->press("toggleGrabBtn");
        h.w.frame();
        input->release("toggleGrabBtn");
        h.w.frame();
    }
    // The joint lives on the hand itself, and null means nothing is held.
    ConfigurableJoint* heldJoint() const { return hand->getComponent<ConfigurableJoint>(); }

    HealthTestWorld h;
    std::shared_ptr<ManualInputSource> input = std::make_shared<ManualInputSource>();
    UiText* prompt = nullptr;
    RagdollPuppet* ownPuppet = nullptr;
    MyController* control = nullptr;
    SceneObject* hand = nullptr;
    RigidBody* handBody = nullptr;
    MyGrab* grab = nullptr;
    TestCharacter taro;
    GrabbablePart taroPart;
};

TEST_F(MyGrabTest, GrabsAKnockedOutBodyAndLetsGoRestoringEverything)
{
    // Zero health is what makes the person grabbable; a living one is refused in a later test.
    taro.setHealth(0.0f);
    // Names the candidate directly, so the test need not move the hand until its trigger touches
    // the part.
    grab->zoneEntered(taroPart.collider());
    h.w.frame();
    EXPECT_EQ(prompt->text, MyGrab::kPromptEnglish);

    pressGrab();
    ASSERT_TRUE(grab->isGrabbing());
    ConfigurableJoint* joint = heldJoint();
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->connectedBody.get(), taroPart.part->getComponent<RigidBody>());
    EXPECT_EQ(joint->anchor, Vec3(-0.35f, 0.0f, 0.0f));
    EXPECT_EQ(joint->xMotion, JointMotion::Locked);
    EXPECT_EQ(joint->angularZMotion, JointMotion::Locked);
    // While holding, the hand's mass goes from 2 to 10 and the player's solver count from 6 to 60,
    // and the player is made to walk.
    EXPECT_FLOAT_EQ(handBody->mass, 10.0f);
    EXPECT_EQ(ownPuppet->solverIterationCount, 60);
    EXPECT_TRUE(control->walkByDefault);
    EXPECT_EQ(taroPart.balance->state(), PuppetBehaviourState::Unpinned);
    EXPECT_FALSE(taroPart.balance->canGetUp);
    // The hand's solid collider must not push against the part that the locked joint keeps beside
    // it.
    EXPECT_TRUE(PhysicsWorld::of(h.w.scene)
                    .isCollisionIgnored(*hand->getComponents<SphereCollider>()[1], taroPart.collider()));
    EXPECT_EQ(prompt->text, "") << "no offer while holding";

    // The same button lets go. Each setting checked below has to come back to its value from
    // before the grab, not to some fixed default.
    pressGrab();
    EXPECT_FALSE(grab->isGrabbing());
    EXPECT_EQ(heldJoint(), nullptr);
    EXPECT_FLOAT_EQ(handBody->mass, 2.0f);
    EXPECT_EQ(ownPuppet->solverIterationCount, 6);
    EXPECT_FALSE(control->walkByDefault);
    EXPECT_TRUE(taroPart.balance->canGetUp);
    EXPECT_FALSE(PhysicsWorld::of(h.w.scene)
                     .isCollisionIgnored(*hand->getComponents<SphereCollider>()[1], taroPart.collider()));
}

TEST_F(MyGrabTest, NoNewGrabWithinASecondOfLettingGo)
{
    taro.setHealth(0.0f);
    grab->zoneEntered(taroPart.collider());
    pressGrab();
    // The first press grabs, the second lets go, and the third comes only two frames later, too
    // soon to grab again.
    pressGrab();
    pressGrab();
    EXPECT_FALSE(grab->isGrabbing()) << "pressed again at once";
    // After a full second the press works again, with no second zoneEntered call from the test.
    h.seconds(1.0f);
    pressGrab();
    EXPECT_TRUE(grab->isGrabbing());
}

TEST_F(MyGrabTest, RefusedWithoutAPromptForTheLivingTheOwnPuppetAndAnotherLayer)
{
    // Dead persons all: one whose part is the player's own puppet's, one
    // touching with a collider off the grab layer (its capsule, say).
    TestCharacter jiro = h.person();
    GrabbablePart own = partOf(*jiro.root);
    TestCharacter saburo = h.person();
    GrabbablePart capsule = partOf(*saburo.root);
    capsule.part->setLayer(0);
    // These two persons were made after h.start(), unlike taro, so a frame runs before their
    // health changes.
    h.w.frame();
    jiro.setHealth(0.0f);
    saburo.setHealth(0.0f);
    // Only the muscle's puppet reference is changed. The part still hangs under jiro, so the
    // refusal rests on that reference and not on the hierarchy.
    own.part->getComponent<MuscleCollision>()->puppet = ownPuppet->ref<RagdollPuppet>();

    struct Case {
        const char* what;
        const GrabbablePart& part;
        // Whether the prompt shows although the grab is refused: the dead persons' parts get the
        // offer, the living person's does not.
        bool prompted;
    };
    // The living person goes first, while the prompt is still empty from the start.
    for (const Case& c : {Case{"living person", taroPart, false}, Case{"own puppet", own, true},
                          Case{"another layer", capsule, true}}) {
        grab->zoneEntered(c.part.collider());
        h.w.frame();
        EXPECT_EQ(prompt->text, c.prompted ? MyGrab::kPromptEnglish : "") << c.what;
        pressGrab();
        EXPECT_FALSE(grab->isGrabbing()) << c.what;
        EXPECT_EQ(heldJoint(), nullptr) << c.what;
        // A refused grab must leave the player's solver count alone.
        EXPECT_EQ(ownPuppet->solverIterationCount, 6) << c.what;
    }
}

TEST_F(MyGrabTest, PromptIsEmptiedOnceTheCandidateGoes)
{
    taro.setHealth(0.0f);
    grab->zoneEntered(taroPart.collider());
    h.w.frame();
    ASSERT_EQ(prompt->text, MyGrab::kPromptEnglish);
    // Removing the root takes the hips and their collider along, so the candidate disappears
    // without any call telling MyGrab that it left the zone.
    h.w.scene.remove(*taro.root);
    h.w.frame();
    h.w.frame();
    EXPECT_EQ(prompt->text, "");
}

} // namespace
} // namespace torvel::test
