/*
 * Checks the pick-up trigger on a lying prop together with PropManager, which looks after the
 * version carried in the hand. Entering the volume writes an offer to the information line, the
 * button then equips the hand prop and puts the lying one in the stash, and UnEquip brings it back
 * into the world. The zone methods are called directly until the last test, which moves the player
 * and lets physics report the overlap.
 */
#include "game/combat/PropExtendPickUpTrigger.h"

#include "PropTestScene.h"
#include "game/combat/PropManager.h"
#include "platform/core/Language.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/input/TouchControlNames.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

constexpr int kCharacterLayer = 9;
constexpr const char* kBatOffer = "[Weapon] Bat\n<Press PickUp>";

class PropExtendPickUpTriggerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Language::set(SystemLanguage::English);
        SceneObject& hud = s.scene.createObject("_HudCanvas");
        info = &s.scene.createObject("TextInfo", &hud).addComponent<UiText>();
        info->setText("left over");
        buildHand();
        buildLyingBat();
        s.player->transform().setPosition({-20, 0, 0});  // outside the volume until a test walks in
        SceneObject& body = *s.player->child(0);
        body.setLayer(kCharacterLayer);
        // The object is switched off while its collider and body are configured, so both wake with
        // their final values.
        body.setActive(false);
        playerBody = &body.addComponent<SphereCollider>();
        playerBody->radius = 0.3f;
        // A kinematic body is not moved by gravity or contacts, so the player's transform alone
        // decides where it is.
        body.addComponent<RigidBody>().isKinematic = true;
        body.setActive(true);
        s.w.frame();
    }
    void TearDown() override { Language::resetToEnvironment(); }

    void buildHand()
    {
        SceneObject& stash = s.scene.createObject("PropStash", s.player);
        // Kept inactive so that the manager cannot start before its fist and its props list are
        // filled.
        stash.setActive(false);
        mgr = &stash.addComponent<PropManager>();
        mgr->propFist = s.fist->ref<PropExtend>();
        SceneObject& batObject = s.scene.createObject("HandBat", s.player->child(0));
        handBat = &batObject.addComponent<PropExtend>();
        handBat->propNameEnglish = "Bat";
        handBat->propName = "バット";
        mgr->props.push_back(handBat->ref<PropExtend>());
        stash.setActive(true);
    }

    void buildLyingBat()
    {
        lying = &s.scene.createObject("LyingBat");
        lying->transform().setPosition({0, 0, 0});
        lying->setActive(false);
        auto& volume = lying->addComponent<BoxCollider>();
        // Reaches one unit to each side of the origin, so a player at x = -20 is outside and one
        // at x = 0.5 is inside.
        volume.size = {2, 2, 2};
        volume.isTrigger = true;
        trigger = &lying->addComponent<PropExtendPickUpTrigger>();
        trigger->root = lying->ref();
        // One bat is two objects: the lying one that is found in the world, and handBat, which the
        // player carries once it is equipped. This reference links them.
        trigger->prop = handBat->ref<PropExtend>();
        trigger->characterLayers = LayerMask::bit(kCharacterLayer);
        lying->setActive(true);
    }

    void press() { input->press(std::string(touch::kPickupPropBtn)); }

    // Must stay declared before input, whose initialiser uses s.scene; members are built in
    // declaration order.
    PropTestScene s;
    std::shared_ptr<ManualInputSource> input =
        s.scene.addService<InputService>().addSource(std::make_shared<ManualInputSource>());
    UiText* info = nullptr;
    PropManager* mgr = nullptr;
    PropExtend* handBat = nullptr;
    SceneObject* lying = nullptr;
    PropExtendPickUpTrigger* trigger = nullptr;
    SphereCollider* playerBody = nullptr;
};

TEST_F(PropExtendPickUpTriggerTest, StartEmptiesTheInformationLineFoundByPath)
{
    EXPECT_EQ(info->text, "");
}

TEST_F(PropExtendPickUpTriggerTest, OffersThePropInTheSystemLanguage)
{
    trigger->zoneEntered(*playerBody);
    EXPECT_EQ(info->text, kBatOffer);
    EXPECT_TRUE(trigger->isReadyPickUp());

    // The language is read at each entry, so entering again without leaving rewrites the offer.
    Language::set(SystemLanguage::Japanese);
    trigger->zoneEntered(*playerBody);
    EXPECT_EQ(info->text, "【武器】 バット\n<「拾う」を押す>");
}

TEST_F(PropExtendPickUpTriggerTest, OffersNothingToOthersOrToFullHands)
{
    struct Case {
        const char* what;
        const char* rootName;
        int layer;
        bool holding;
    };
    for (const Case& c : {Case{"a townsperson", "Taro", kCharacterLayer, false},
                          Case{"another layer", MyCommon::playerRootName, 0, false},
                          Case{"holding a prop", MyCommon::playerRootName, kCharacterLayer, true}}) {
        // Name and layer are set afresh for each case, and UnEquip at the end empties the hands,
        // so no case inherits from the one before.
        s.player->setName(c.rootName);
        s.player->child(0)->setLayer(c.layer);
        if (c.holding)
            mgr->Equip(*handBat);
        trigger->zoneEntered(*playerBody);
        EXPECT_EQ(info->text, "") << c.what;
        EXPECT_FALSE(trigger->isReadyPickUp()) << c.what;
        mgr->UnEquip();
    }
}

TEST_F(PropExtendPickUpTriggerTest, LeavingEmptiesTheLine)
{
    trigger->zoneEntered(*playerBody);
    trigger->zoneLeft(*playerBody);
    EXPECT_EQ(info->text, "");
    EXPECT_FALSE(trigger->isReadyPickUp());
}

TEST_F(PropExtendPickUpTriggerTest, PickUpButtonEquipsStashesAndPlaysThePickUpMotion)
{
    press();
    s.w.frame();
    EXPECT_FALSE(mgr->isHavingProp) << "the button does nothing outside the volume";

    trigger->zoneEntered(*playerBody);
    press();
    s.w.frame();
    EXPECT_EQ(mgr->GetHavingProp(), handBat);
    EXPECT_EQ(lying->transform().parentObject(), &mgr->stash());
    // The stash was activated in buildHand, so this needs the lying prop itself to be switched
    // off.
    EXPECT_FALSE(lying->activeInHierarchy());
    EXPECT_TRUE(s.playerAnim->GetBool(PropExtendPickUpTrigger::kPickUpTrigger));
    EXPECT_EQ(info->text, "");
}

// Through the physics step: walking in offers, the button takes it, dropping
// brings the lying prop back beside the player, where it is offered again.
TEST_F(PropExtendPickUpTriggerTest, DroppedPropIsOfferedAgainWhereItLies)
{
    s.player->transform().setPosition({0.5f, 0, 0});
    // No zone method is called here; the frames let the physics step find the overlap.
    s.w.frames(2);
    EXPECT_EQ(info->text, kBatOffer);
    press();
    s.w.frame();
    ASSERT_TRUE(mgr->isHavingProp);

    // Released before the drop so that the button is not still down when the offer returns.
    input->release(std::string(touch::kPickupPropBtn));
    mgr->UnEquip();
    s.w.frames(2);
    EXPECT_TRUE(lying->activeInHierarchy());
    EXPECT_EQ(info->text, kBatOffer);
}

} // namespace
} // namespace torvel::test
