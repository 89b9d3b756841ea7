#pragma once
// The weapon holder of a character that fights with weapon models: a list of
// AttackBase models of which at most one is equipped and shown, matched by
// weapon name. It can drop the equipped weapon and owns two one-hand attack
// routines that fire "Attack1" or "Attack2" and keep the character busy for a
// quarter of a second. Nothing in the game equips or attacks through it yet:
// held melee objects are the player's props (PropManager), and its weapons'
// hit volumes are never armed. Uses created.
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class Animator;
class AttackBase;

class WeaponManager final : public Component {
public:
    static constexpr const char* kAttack1Trigger = "Attack1";
    static constexpr const char* kAttack2Trigger = "Attack2";
    static constexpr float kOneHandAttackSeconds = 0.25f;

    // Designer fields.
    Ref<AttackBase> nowEquipWeapon;
    std::vector<Ref<AttackBase>> weaponList;

    void HideAllWeapon();
    void ShowEquipWeapon();
    void Drop();
    void Attack1();
    void Attack2();
    // AttackBase::Equip lands here.
    void EquipWeapon(AttackBase& weapon);

    bool isAttacking() const { return m_NowAttacking; }
    // The routines exist for a wiring that is still open; tests start them.
    TimedRoutine DoOneHandAttack1();
    TimedRoutine DoOneHandAttack2();

protected:
    void created() override;

private:
    TimedRoutine DoOneHandAttack(const char* trigger);

    Ref<Animator> m_anim;
    bool m_NowAttacking = false;
};

} // namespace torvel
