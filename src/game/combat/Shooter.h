#pragma once
// Launches thrown shots for the firing animation (FireGun of the melee
// component calls Shooting): a pooled copy of the shot template at the
// launch point, sent straight along the character's own facing, its
// AttackBase armed, given back after four seconds of game time. Writes
// "shotLaunched" to the gameplay trace. Uses started.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class AudioSource;

class Shooter final : public Component {
public:
    static constexpr float kShotSeconds = 4.0f;

    // Designer fields.
    Ref<SceneObject> shootPoint;
    Ref<SceneObject> shootablePrefab;
    AudioClipRef shootSound;
    float shootableSpeed = 0.0f;

    void Shooting();

protected:
    void started() override;

private:
    Ref<AudioSource> m_audio;
};

} // namespace torvel
