#pragma once
// The player's animation component: after the base's locomotion step it turns
// the attack buttons of the touch controls into animator triggers (punch,
// kick, guard, the two prop swings, the spell), chooses the prop stance from
// the held prop's kind, switches the fist and prop button panels, plays the
// swing, kick and punch sounds on the object's one audio source, flashes the
// held prop's swing trail and drops the prop on request. It keeps no combo
// state: an attack button starts an attack whenever the current state of
// layer 0 is not tagged "Attack"; blow sequences are the controller's data.
// Clip events call EventAttack, FireGun, SwingAttack, Guard and SpecialAttack
// by name. Uses created (finds the audio source, the spell caster and the
// shooter on its own object) and tick.
#include "platform/audio/AudioClip.h"
#include "platform/character/CharacterAnimationBase.h"
#include "platform/character/CharacterMeleeThirdPerson.h"
#include "platform/routine/DelayedCall.h"

namespace torvel {

class AudioSource;
class PropExtend;
class PropManager;
class Shooter;
class SpellMagicManager;

class MyCharacterAnimationMelee final : public CharacterAnimationBase {
public:
    // Animator parameter and tag names; the controller must offer them.
    static constexpr const char* kActionIndex = "ActionIndex";
    static constexpr const char* kIsEquip1H = "IsEquip1H";
    static constexpr const char* kIsEquip2H = "IsEquip2H";
    static constexpr const char* kPush = "Push";
    static constexpr const char* kSweep = "Sweep";
    static constexpr const char* kGuardFlg = "GuardFlg";
    static constexpr const char* kSwingAttackH = "SwingAttackH";
    static constexpr const char* kSwing2HAttack = "Swing2HAttack";
    static constexpr const char* kSwingSwordAttackH = "SwingSwordAttackH";
    static constexpr const char* kSwingAttackV = "SwingAttackV";
    static constexpr const char* kSwingSwordAttackV = "SwingSwordAttackV";
    static constexpr const char* kSwingAttack = "SwingAttack";
    static constexpr const char* kGuard = "Guard";
    static constexpr const char* kSpecial = "Special";
    static constexpr const char* kThrow = "Throw";
    // The same tag the melee character and the props test for.
    static constexpr const char* kAttackTag = CharacterMeleeThirdPerson::kAttackTag;

    static constexpr float kSweepSoundDelay = 0.2f;  // seconds
    static constexpr float kSwingSoundDelay = 0.3f;  // seconds
    static constexpr float kTrailSeconds = 1.4f;     // game time

    // Designer fields.
    AudioClipRef m_soundSwing;
    AudioClipRef m_soundPush;
    AudioClipRef m_soundSweep;
    Ref<PropManager> m_propMgr;
    Ref<SceneObject> m_panelFistMelee;
    Ref<SceneObject> m_panelPropMelee;
    Ref<SceneObject> m_btnPickUpProp;
    Ref<SceneObject> m_btnDropProp;

    // Per-frame operations.
    bool IsAttacking() const;
    bool IsHavingProp() const;
    void Punch();
    void Kick();
    void ToggleGuard(bool value);
    void HorizontalSwingAttack();
    void VerticalSwingAttack();
    void SpellAttack();
    void ThrowAttack();
    void PlaySwingSound();
    void ShowTrailRenderer();
    void SetBaseMotion();

    // Called by animation clip events.
    void EventAttack();
    void FireGun();
    void SwingAttack();
    void Guard();
    void SpecialAttack();

protected:
    void created() override;
    void started() override;
    void tick() override;

private:
    PropExtend* heldProp() const;
    void followHeldProp();
    void showPanels();
    void readButtons();
    void dropOnRequest();
    void playDelayed(const AudioClipRef& clip, float seconds);
    void fire(const char* trigger);
    void findOwnComponents();

    Ref<AudioSource> m_audio;
    Ref<SpellMagicManager> spellMgicMgr;
    Ref<Shooter> shooter;
    Ref<PropExtend> m_nowProp;  // the held prop seen last frame
    DelayedCall m_trailOff;     // the latest swing's switch-off
};

} // namespace torvel
