#pragma once
// The hit volume of a weapon model and of every shot the player casts or
// throws. Armed once by Shoot, it pushes and hurts what enters its trigger
// volume ("ApplyDamage" of 50 to the struck root), then pauses for a second
// after each hit; breakable things are pushed only. It also carries what the
// weapon holder needs: the weapon's name and kind, its sounds, and showing
// and hiding its model. Writes "shotHit" to the gameplay trace.
// Uses created, disabled, zoneEntered.
#include "game/frame/MyCommon.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class AudioSource;
class RigidBody;
class WeaponManager;

class AttackBase final : public Component {
public:
    enum class WeaponName : std::int32_t { OH_Axe = 0, OH_Baseballbat = 1, Human_Sec = 2, Other = 3 };
    enum class WeaponKind : std::int32_t { OneHand = 0, TwoHand = 1, Gun = 2, ThrowingOne = 3 };

    static constexpr int kDamageAmount = 50;
    static constexpr float kPushFactor = 0.2f;     // of weaponPower, as a change of velocity
    static constexpr float kHitPauseSeconds = 1.0f;  // game time
    static constexpr const char* kBreakableTag = "breakable";
    static constexpr const char* kPersonTag = "Player";  // contained: also "PlayerAI" and "PlayerCar"

    // Designer fields.
    WeaponName weaponName = WeaponName::OH_Axe;
    WeaponKind weaponKind = WeaponKind::OneHand;
    std::int32_t weaponPower = 0;
    bool attackEnable = false;
    AudioClipRef hitSE;
    AudioClipRef hitPersonSE;
    AudioClipRef swingSE;
    // A volume of the player's own magic names the player's kind of blow and
    // the player as attacker, so townspeople take it too; NonPlayer keeps the
    // plain two-value message that only the player's health takes.
    HowAttackKind attackKind = HowAttackKind::NonPlayer;
    // The amount such a volume of the player's sends; the plain message keeps
    // its fixed 50. A thrown stone is a jab, the spell a knock-out.
    float blowAmount = static_cast<float>(kDamageAmount);

    Ref<WeaponManager> m_weaponMgr;

    void Shoot();
    void PlaySwingSound();
    void PlayHitSound();
    void PlayHitPersonSound();
    void ShowObject();
    void HideObject();
    void Equip();

    bool isHit() const { return m_isHit; }

    // Public so that a test can enter the volume with a collider of its own.
    void zoneEntered(Collider& other) override;

protected:
    void created() override;
    void disabled() override;

private:
    TimedRoutine HitAfter();
    void Push(RigidBody& body);
    void Hurt(SceneObject& struck);
    void PlayOn(const AudioClipRef& clip);

    Ref<AudioSource> m_audioSource;
    bool m_isHit = false;
};

} // namespace torvel
