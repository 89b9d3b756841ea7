#pragma once
// A body that hurts what it strikes: a fist, a foot, or a bat, chair, block,
// hammer or sword held by the player or a townsperson. Every tick it takes its
// holder from its root (a root whose tag contains "Player"); when a contact
// begins while the holder attacks and the cool-down is over, it sends the
// damage message "ApplyDamage" to the struck root with the impact speed times
// its multiplier, its kind and its holder, hurts the struck limb, plays the
// struck material's sound and its own hit sound, and rests for 1.2 seconds.
// It never touches its own character's colliders. Uses started, enabled, tick,
// contactBegan.
#include "game/frame/MyCommon.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace torvel {

class Animator;
class AudioSource;
class HitSoundManager;
class PersonIndividualManager;
class TrailEffect;

class PropExtend final : public Component {
public:
    // How the prop is swung; the melee animation picks its motions by it.
    enum class PropKind : std::int32_t {
        Blunt1H = 0,
        Blunt2H = 1,
        Sword1H = 2,
        Sword2H = 3,
        Axe1H = 4,
        Axe2H = 5,
    };

    static constexpr float m_intervalForReady = 1.2f;  // seconds of game time after a hit
    static constexpr const char* kPropsTag = "Props";    // other props are never hurt
    static constexpr const char* kAttackTag = "Attack";  // the player's attacking states
    static constexpr float kOwnSourceVolume = 1.5f;
    static constexpr float kAtPointVolume = 1.6f;

    // Designer fields.
    std::string propName;         // Japanese
    std::string propNameEnglish;
    HowAttackKind propIdentify = HowAttackKind::NonPlayer;
    std::uint32_t targetLayers = 0;  // proper targets: decide the hit sound only
    std::string targetTag;
    PropKind propKind = PropKind::Blunt1H;
    float damageMultiplier = 1.0f;
    AudioClipRef soundLowHit;
    float velocityHit = 0.0f;  // amount from which soundHit plays
    AudioClipRef soundHit;
    Ref<TrailEffect> trailRenderer;  // switched by the melee animation

    std::string GetPropName() const;
    void CoolDownForReadyAttack() { m_readyApplyDamage = true; }

    SceneObject* currentWhoHaving() const { return m_currentWhoHaving.get(); }
    bool isReadyApplyDamage() const { return m_readyApplyDamage; }
    // Whether the holder swings it now: the player in a state tagged "Attack",
    // or a living townsperson whose person says it attacks.
    bool IsHolderAttacking();

    // Public so that a test can strike with a contact of its own making.
    void contactBegan(const Contact& contact) override;

protected:
    void started() override;
    void enabled() override;
    void tick() override;

private:
    void HurtLimb(SceneObject& struck, const Contact& contact, float amount);
    bool IsPlayerAttacking();
    void PlayHitSound(const SceneObject& struck, float amount);
    void StartCoolDown();

    Ref<SceneObject> m_currentWhoHaving;
    Ref<PersonIndividualManager> m_piMgr;
    Ref<HitSoundManager> m_hitSoundMgr;
    Ref<Animator> m_playerAnimator;
    bool m_readyApplyDamage = false;
    Ref<AudioSource> m_audio;
};

using PropKind = PropExtend::PropKind;

} // namespace torvel
