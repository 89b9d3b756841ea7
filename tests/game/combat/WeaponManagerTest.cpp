/*
 * Checks how a weapon manager on the player's body picks the equipped weapon and shows or hides
 * the models. The fixture lists an axe and a bat, each with a model as its first child, and tests
 * go through a weapon's Equip() or the manager's own calls. They then compare the equipped
 * reference, the visibility of the models and, where it matters, the captured log lines.
 */
#include "game/combat/WeaponManager.h"

#include "game/combat/AttackBase.h"
#include "PropTestScene.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class WeaponManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& body = *s.player->child(0);
        weapons = &body.addComponent<WeaponManager>();
        axe = &weapon("Axe", AttackBase::WeaponName::OH_Axe);
        bat = &weapon("Bat", AttackBase::WeaponName::OH_Baseballbat);
        weapons->weaponList = {axe->ref<AttackBase>(), bat->ref<AttackBase>()};
        s.w.frame();
    }

    // Creates a weapon that knows the manager but is not in its list; SetUp lists axe and bat
    // itself. Tests use this to make unlisted weapons. The model must stay the first child, since
    // modelShown looks there.
    AttackBase& weapon(const char* name, AttackBase::WeaponName kind)
    {
        SceneObject& o = s.scene.createObject(name, s.player->child(0));
        s.scene.createObject(std::string(name) + "Model", &o);
        AttackBase& w = o.addComponent<AttackBase>();
        w.weaponName = kind;
        w.m_weaponMgr = weapons->ref<WeaponManager>();
        return w;
    }
    bool modelShown(const AttackBase& w) const { return w.object().child(0)->activeInHierarchy(); }

    PropTestScene s;
    WeaponManager* weapons = nullptr;
    AttackBase* axe = nullptr;
    AttackBase* bat = nullptr;
};

TEST_F(WeaponManagerTest, EquippingAnUnlistedBatShowsTheListedOneAndMakesItEquipped)
{
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one is put back before the test ends.
    const Log::Sink previous = Log::setSink([&](LogLevel, std::string_view m, std::string_view) { lines.emplace_back(m); });
    AttackBase& otherBat = weapon("SpareBat", AttackBase::WeaponName::OH_Baseballbat);
    otherBat.Equip();
    Log::setSink(previous);

    // The spare bat was equipped, but the listed bat of the same weaponName becomes the equipped
    // one.
    EXPECT_EQ(weapons->nowEquipWeapon.get(), bat);
    EXPECT_TRUE(modelShown(*bat));
    EXPECT_FALSE(modelShown(*axe));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "[abName]Bat"), lines.end());
}

TEST_F(WeaponManagerTest, ThrowingWeaponIsDisarmedAndNotShown)
{
    axe->weaponKind = AttackBase::WeaponKind::ThrowingOne;
    // Armed beforehand, so that the disarming can be seen.
    axe->attackEnable = true;
    weapons->HideAllWeapon();
    axe->Equip();
    EXPECT_EQ(weapons->nowEquipWeapon.get(), axe);
    EXPECT_FALSE(axe->attackEnable);
    EXPECT_FALSE(modelShown(*axe));
}

TEST_F(WeaponManagerTest, NoMatchingNameLeavesAllHiddenAndEquippedUnchanged)
{
    // This weapon is unlisted and its kind matches neither listed one, so the search finds
    // nothing: both models end up hidden and the reference stays on it.
    AttackBase& sec = weapon("Sec", AttackBase::WeaponName::Human_Sec);
    weapons->nowEquipWeapon = sec.ref<AttackBase>();
    weapons->ShowEquipWeapon();
    EXPECT_EQ(weapons->nowEquipWeapon.get(), &sec);
    EXPECT_FALSE(modelShown(*axe));
    EXPECT_FALSE(modelShown(*bat));
}

TEST_F(WeaponManagerTest, DropClearsAndHidesAndLogsOnlyWhenSomethingIsEquipped)
{
    int drops = 0;
    // Adds one for each message that is exactly "Drop!". The first Drop() comes with nothing
    // equipped, so only the second counts.
    const Log::Sink previous = Log::setSink([&](LogLevel, std::string_view m, std::string_view) { drops += m == "Drop!"; });
    weapons->Drop();
    bat->Equip();
    weapons->Drop();
    Log::setSink(previous);

    EXPECT_EQ(drops, 1);
    EXPECT_FALSE(weapons->nowEquipWeapon);
    EXPECT_FALSE(modelShown(*bat));
}

TEST_F(WeaponManagerTest, OneHandAttackIsBusyForAQuarterSecond)
{
    weapons->startRoutine(weapons->DoOneHandAttack1());
    EXPECT_TRUE(weapons->isAttacking());
    // The samples at 0.2 and 0.3 s enclose the quarter second; the check before them shows the
    // attack is busy from the start, before a frame runs.
    s.seconds(0.2f);
    EXPECT_TRUE(weapons->isAttacking());
    s.seconds(0.1f);
    EXPECT_FALSE(weapons->isAttacking());
}

} // namespace
} // namespace torvel::test
