/*
 * Checks when a prop lying in the scene is offered to a puppet, taken into its right-hand slot or
 * refused. The tests call zoneEntered and zoneLeft themselves with the puppet's arm collider, then
 * read the outcome from the information text, the trigger's ready flag and the slot. The button
 * goes through a manual input source and needs a frame to take effect. The refusal suite reuses
 * the same fixture and spoils one condition per case.
 */
#include "game/combat/MyPropPickUpTrigger.h"

#include "platform/core/Language.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/input/TouchControlNames.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/PropSlot.h"
#include "platform/puppet/PuppetTestWorld.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvel::testing_puppet {
namespace {

class MyPropPickUpTriggerTest : public PuppetTestWorld {
public:
    // A collider on the character layer that belongs to no puppet.
    Collider* stranger()
    {
        SceneObject& o = scene.createObject("Stranger");
        // Sharing the hand's layer gets this collider past the layer mask, so a refusal must come
        // from the missing puppet. It reads hand, so call it only after SetUp.
        o.setLayer(hand->object().layer());
        return &o.addComponent<SphereCollider>();
    }

    void SetUp() override
    {
        PuppetTestWorld::SetUp();
        // The expected texts are English. The language is static state that outlives the fixture,
        // which is why TearDown resets it.
        Language::set(SystemLanguage::English);
        SceneObject& hud = scene.createObject("_HudCanvas");
        info = &scene.createObject("TextInfo", &hud).addComponent<UiText>();
        info->setText("left over");
        person = character();
        bat = &kitProp("Bat", {3, 0.5f, 0});
        trigger = &bat->addComponent<MyPropPickUpTrigger>();
        trigger->prop = bat->ref();
        frames(2);
        // The hand rides on the lower arm, whose muscle carries the slot.
        hand = person.puppet->muscle(HumanBodyBones::RightLowerArm)->object->getComponent<Collider>();
        trigger->characterLayers = LayerMask::bit(hand->object().layer());
    }
    void TearDown() override { Language::resetToEnvironment(); }

    SceneObject& kitProp(const std::string& name, const Vec3& at)
    {
        SceneObject& o = scene.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = {0.06f, 0.7f, 0.06f};
        o.addComponent<RigidBody>();
        return o;
    }
    PropSlot& slot() const { return *person.puppet->rightHandSlot(); }
    void pressPickUp()
    {
        input->press(std::string(touch::kPickupPropBtn));
        frames(1);
    }

    // This initialiser runs after the base class is built, so scene already exists, and before
    // SetUp, so the service is there when the trigger starts.
    std::shared_ptr<test::ManualInputSource> input =
        scene.addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
    UiText* info = nullptr;
    Character person;
    SceneObject* bat = nullptr;
    MyPropPickUpTrigger* trigger = nullptr;
    Collider* hand = nullptr;
};

TEST_F(MyPropPickUpTriggerTest, OffersTheKitPropAndPutsItInTheHandOnTheButton)
{
    EXPECT_EQ(info->text, "") << "emptied when started";
    trigger->zoneEntered(*hand);
    EXPECT_EQ(info->text, "[Weapon] Bat");
    // The button press carries no collider, so the trigger must already know whose slot to fill.
    EXPECT_EQ(trigger->characterPuppet.get(), person.puppet);

    pressPickUp();
    EXPECT_EQ(slot().currentProp.get(), bat);
    EXPECT_TRUE(trigger->IsPickedUp());
    EXPECT_EQ(info->text, "");

    trigger->zoneEntered(*hand);
    EXPECT_EQ(info->text, "") << "a held kit prop is not offered";
}

TEST_F(MyPropPickUpTriggerTest, LeavingWithdrawsTheOffer)
{
    trigger->zoneEntered(*hand);
    trigger->zoneLeft(*hand);
    EXPECT_EQ(info->text, "");
    EXPECT_FALSE(trigger->isReadyPickUp());
    // An empty text alone would not prove that the offer is gone; pressing shows that the button
    // does nothing either.
    pressPickUp();
    EXPECT_FALSE(slot().isHolding());
}

TEST_F(MyPropPickUpTriggerTest, DroppedKitPropIsNotTakenFromAfar)
{
    trigger->zoneEntered(*hand);
    pressPickUp();
    slot().drop();
    // No zoneEntered comes between the drop and this press, so the earlier entry must no longer
    // count.
    pressPickUp();
    EXPECT_FALSE(slot().isHolding());
}

struct Refusal {
    // Used as the suffix of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* what;
    std::function<Collider*(MyPropPickUpTriggerTest&)> arrange;  // returns the collider that enters
};

class MyPropPickUpRefusalTest : public MyPropPickUpTriggerTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MyPropPickUpRefusalTest, OffersNothing)
{
    Collider* entering = GetParam().arrange(*this);
    trigger->zoneEntered(*entering);
    EXPECT_EQ(info->text, "");
    EXPECT_FALSE(trigger->isReadyPickUp());
}

INSTANTIATE_TEST_SUITE_P(
    Rules, MyPropPickUpRefusalTest,
    ::testing::Values(
        Refusal{"OtherLayer",
                [](MyPropPickUpTriggerTest& t) {
                    // A mask of 0 has no layer bit set, so even the puppet's own hand fails.
                    t.trigger->characterLayers = 0;
                    return t.hand;
                }},
        Refusal{"NotAPuppet", [](MyPropPickUpTriggerTest& t) { return t.stranger(); }},
        Refusal{"LyingDown",
                [](MyPropPickUpTriggerTest& t) {
                    t.person.balance->SetState(PuppetBehaviourState::Unpinned);
                    return t.hand;
                }},
        Refusal{"HandFull",
                [](MyPropPickUpTriggerTest& t) {
                    // Layer, puppet and posture stay right here; only the occupied slot can cause
                    // the refusal.
                    t.person.puppet->rightHandSlot()->attach(t.kitProp("Chair", {-3, 0.5f, 0}));
                    return t.hand;
                }}),
    [](const auto& info) { return std::string(info.param.what); });

} // namespace
} // namespace torvel::testing_puppet
