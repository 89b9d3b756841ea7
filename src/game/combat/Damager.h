#pragma once
// Contact damage of a vehicle body: a car while the player drives it (the
// car's riding code switches canApplyDamage) and a train (switched on in the
// scene). When a contact begins with a rigid body on targetLayers struck at 7
// m/s or more, sends a four-value "ApplyDamage" (speed times damageMultiplier,
// the struck object's position, kind, whoes) to the struck root and plays
// soundHit; writes "vehicleHit" to the gameplay trace. It has no pause of its own: the victim's damage gate admits one
// blow a second. The speed is the struck body's own; with useImpactSpeed, the
// impact speed when that is greater: a walked body that a car strikes at 11
// m/s leaves the solver at about 3 m/s, so its own speed alone would let no
// car hurt anyone. A train leaves it off: its riders, carried by placement,
// meet its floor and walls at its own speed. A struck stand-in (a far
// walker's body) counts at the impact speed, which its body would have been
// given. Uses started, contactBegan.
#include "game/frame/MyCommon.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class AudioSource;

class Damager final : public Component {
public:
    static constexpr float kLeastHurtingSpeed = 7.0f;  // m/s of the struck body
    static constexpr float kHitVolume = 1.2f;

    // Designer fields.
    bool canApplyDamage = false;
    HowAttackKind kind = HowAttackKind::NonPlayer;
    Ref<SceneObject> whoes;
    std::uint32_t targetLayers = 0;
    float damageMultiplier = 0.0f;  // 0 or less reads as 1 once started
    AudioClipRef soundHit;
    bool useImpactSpeed = false;

    // Public so that a test can strike with a contact of its own making.
    void contactBegan(const Contact& contact) override;

protected:
    void started() override;

private:
    Ref<AudioSource> m_audio;
};

} // namespace torvel
