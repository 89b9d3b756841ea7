#pragma once
// A thrown shot that hurts on contact, without waiting for an attack: when a
// contact begins with a body that is not the player's own, it logs the blow,
// sends a two-value "ApplyDamage" (amount and position, no kind, so only the
// player's health takes it) to the struck root, hurts the struck limb, plays
// the material sound and its own hit sound, and rests for 0.2 seconds.
// Uses started, contactBegan.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>

namespace torvel {

class HitSoundManager;

class PropShootable final : public Component {
public:
    static constexpr float m_intervalForReady = 0.2f;  // seconds of game time after a hit

    // Designer fields.
    std::uint32_t targetLayers = 0;
    std::string targetTag;
    float damageMultiplier = 1.0f;
    AudioClipRef soundLowHit;
    float velocityHit = 0.0f;
    AudioClipRef soundHit;

    void CoolDownForReadyAttack() { m_readyApplyDamage = true; }
    bool isReadyApplyDamage() const { return m_readyApplyDamage; }

    // Public so that a test can strike with a contact of its own making.
    void contactBegan(const Contact& contact) override;

protected:
    void started() override;

private:
    void HurtLimb(SceneObject& struck, const Contact& contact, float amount);

    Ref<SceneObject> m_orignalWhoHaving;
    Ref<HitSoundManager> m_hitSoundMgr;
    bool m_readyApplyDamage = false;
};

} // namespace torvel
