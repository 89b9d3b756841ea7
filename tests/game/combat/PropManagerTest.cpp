/*
 * Checks how the player's PropManager switches between the bare fist and the listed hand props.
 * Equip works by name: it shows the matching entries, hides the rest and remembers one as held.
 * UnEquip goes back to the fist and throws the objects waiting in the stash into the world. The
 * results are read from the props' active flags, the held prop and the state of the released
 * objects.
 */
#include "game/combat/PropManager.h"

#include "PropTestScene.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class PropManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& stashObject = s.scene.createObject("PropStash", s.player);
        // Inactive while the fist and the props are filled in, so the manager cannot start on an
        // empty list.
        stashObject.setActive(false);
        mgr = &stashObject.addComponent<PropManager>();
        mgr->propFist = s.fist->ref<PropExtend>();
        batA = &handProp("BatA", "Bat");
        chair = &handProp("Chair", "Chair");
        batB = &handProp("BatB", "Bat");
        // List order matters: the two entries named Bat have the chair between them and batB comes
        // last, so Equip(*batA) ends up holding batB.
        for (PropExtend* p : {batA, chair, batB})
            mgr->props.push_back(p->ref<PropExtend>());
        stashObject.setActive(true);
        s.w.frame();
    }

    PropExtend& handProp(const std::string& name, const std::string& english)
    {
        SceneObject& o = s.scene.createObject(name, s.hand->transform().parentObject());
        auto& p = o.addComponent<PropExtend>();
        p.propNameEnglish = english;
        p.propName = english;
        p.propKind = PropKind::Blunt2H;
        return p;
    }

    // A lying prop, put away in the stash as a pick-up does.
    SceneObject& stashed(const std::string& name)
    {
        SceneObject& o = s.scene.createObject(name);
        o.addComponent<BoxCollider>().size = {0.1f, 0.8f, 0.1f};
        // Gravity is off so that the upward speed after the release is the impulse alone.
        o.addComponent<RigidBody>().useGravity = false;
        o.transform().setParent(&mgr->stash());
        o.setActive(false);
        return o;
    }

    static bool shown(const PropExtend* p) { return p->object().activeSelf(); }

    PropTestScene s;
    PropManager* mgr = nullptr;
    PropExtend* batA = nullptr;
    PropExtend* chair = nullptr;
    PropExtend* batB = nullptr;
};

TEST_F(PropManagerTest, BeginsWithTheBareFist)
{
    EXPECT_TRUE(shown(s.fist));
    EXPECT_FALSE(shown(batA) || shown(chair) || shown(batB));
    EXPECT_FALSE(mgr->isHavingProp);
    EXPECT_EQ(mgr->GetHavingProp(), nullptr);
}

TEST_F(PropManagerTest, EquipShowsEveryEntryOfThatNameAndHoldsTheLast)
{
    mgr->Equip(*batA);
    EXPECT_FALSE(shown(s.fist));
    EXPECT_TRUE(shown(batA));
    EXPECT_FALSE(shown(chair));
    EXPECT_TRUE(shown(batB));
    EXPECT_TRUE(mgr->isHavingProp);
    EXPECT_EQ(mgr->GetHavingProp(), batB);
    EXPECT_EQ(mgr->GetHavingPropKind(), PropKind::Blunt2H);
}

TEST_F(PropManagerTest, EquipWithAnUnknownNameHidesAllAndKeepsTheHeldProp)
{
    mgr->Equip(*chair);
    // Never added to props, so no entry matches its name.
    PropExtend& sword = handProp("Sword", "Sword");
    mgr->Equip(sword);
    EXPECT_FALSE(shown(s.fist) || shown(batA) || shown(chair) || shown(batB));
    EXPECT_EQ(mgr->GetHavingProp(), chair);
    EXPECT_TRUE(mgr->isHavingProp);
}

TEST_F(PropManagerTest, UnEquipReleasesEveryStashedPropIntoTheWorldWithAHop)
{
    mgr->Equip(*chair);
    SceneObject& lyingChair = stashed("LyingChair");
    // Only the chair was equipped, yet this bat must come out too: release goes by what is in the
    // stash, not by the held prop's name.
    SceneObject& lyingBat = stashed("LyingBat");
    mgr->UnEquip();

    EXPECT_TRUE(shown(s.fist));
    EXPECT_FALSE(shown(chair));
    EXPECT_FALSE(mgr->isHavingProp);
    EXPECT_EQ(mgr->GetHavingProp(), nullptr);
    EXPECT_EQ(mgr->stash().childCount(), 0u);
    for (SceneObject* o : {&lyingChair, &lyingBat}) {
        EXPECT_EQ(o->transform().parentObject(), nullptr) << o->name();
        EXPECT_TRUE(o->activeInHierarchy()) << o->name();
        // Speed is impulse divided by mass, so the two can be compared directly only at mass 1. No
        // frame runs after UnEquip, so nothing changes the speed first.
        EXPECT_NEAR(o->getComponent<RigidBody>()->velocity().y, PropManager::kDropImpulse, 1e-3f) << o->name();
    }
}

} // namespace
} // namespace torvel::test
