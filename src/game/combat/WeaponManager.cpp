#include "game/combat/WeaponManager.h"

#include "game/combat/AttackBase.h"
#include "game/frame/MyDebug.h"
#include "platform/anim/Animator.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredWeaponManager = ComponentType<WeaponManager>("WeaponManager")
                                         .field("nowEquipWeapon", &WeaponManager::nowEquipWeapon)
                                         .field("weaponList", &WeaponManager::weaponList)
                                         .operation("HideAllWeapon", &WeaponManager::HideAllWeapon)
                                         .operation("ShowEquipWeapon", &WeaponManager::ShowEquipWeapon)
                                         .operation("Drop", &WeaponManager::Drop)
                                         .operation("Attack1", &WeaponManager::Attack1)
                                         .operation("Attack2", &WeaponManager::Attack2);

} // namespace

void WeaponManager::created()
{
    if (Animator* anim = object().getComponent<Animator>())
        m_anim = anim->ref<Animator>();
}

void WeaponManager::HideAllWeapon()
{
    for (const Ref<AttackBase>& weapon : weaponList)
        if (AttackBase* w = weapon.get())
            w->HideObject();
}

// Matching is by name, so the equipped weapon becomes the listed model of
// that name even when another object of the same name was equipped.
void WeaponManager::ShowEquipWeapon()
{
    HideAllWeapon();
    const AttackBase* wanted = nowEquipWeapon.get();
    if (!wanted)
        return;
    const AttackBase::WeaponName name = wanted->weaponName;
    for (const Ref<AttackBase>& entry : weaponList) {
        AttackBase* weapon = entry.get();
        if (!weapon || weapon->weaponName != name)
            continue;
        nowEquipWeapon = entry;
        MyDebug::Log("[abName]" + weapon->object().name());
        weapon->ShowObject();
        return;
    }
}

void WeaponManager::Drop()
{
    if (!nowEquipWeapon)
        return;
    MyDebug::Log("Drop!");
    nowEquipWeapon = {};
    HideAllWeapon();
}

// How a held weapon's swing is armed is still open, so the attack buttons of
// a weapon holder start no routine: asking whether one is equipped changes
// nothing a caller could see.
void WeaponManager::Attack1() {}
void WeaponManager::Attack2() {}

void WeaponManager::EquipWeapon(AttackBase& weapon)
{
    nowEquipWeapon = weapon.ref<AttackBase>();
    if (weapon.weaponKind == AttackBase::WeaponKind::ThrowingOne) {
        weapon.attackEnable = false;
        return;
    }
    ShowEquipWeapon();
}

TimedRoutine WeaponManager::DoOneHandAttack1() { return DoOneHandAttack(kAttack1Trigger); }
TimedRoutine WeaponManager::DoOneHandAttack2() { return DoOneHandAttack(kAttack2Trigger); }

TimedRoutine WeaponManager::DoOneHandAttack(const char* trigger)
{
    m_NowAttacking = true;
    if (Animator* anim = m_anim.get())
        anim->SetTrigger(trigger);
    co_await waitSeconds(kOneHandAttackSeconds);
    m_NowAttacking = false;
}

} // namespace torvel
