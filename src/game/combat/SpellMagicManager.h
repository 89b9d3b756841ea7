#pragma once
// Everything seen and heard of the player's spells, on the animated
// character: the cast (animation trigger, sound, a charge glow held in both
// hands), the magic shot released by the casting clip, and the three-step
// spell whose effects rise from the feet and the chest and end in a row of
// bursts. Shots, bursts and effects are pooled copies that go back after
// their time; shots and bursts are armed AttackBase volumes. The casting
// clips call SpellShooting and the SpellingStep operations by name. Writes
// "spellCast", "spellStep" and "shotLaunched" to the gameplay trace.
// Uses started.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

class Animator;
class AudioSource;

class SpellMagicManager final : public Component {
public:
    static constexpr const char* kSpellAttackTrigger = "SpellAttack";
    static constexpr const char* kSpellAttack2Trigger = "SpellAttack2";
    static constexpr float kChargeSeconds = 1.5f;
    static constexpr float kShotSpeed = 20.0f;
    static constexpr float kShotSeconds = 5.0f;
    static constexpr float kStepEffectSeconds = 2.0f;
    static constexpr float kStepWaitSeconds = 1.0f;
    static constexpr float kStep3DelaySeconds = 1.5f;
    static constexpr float kBurstSeconds = 3.0f;
    static constexpr float kBurstGapSeconds = 0.15f;

    // Designer fields.
    Ref<SceneObject> rightHand;
    Ref<SceneObject> leftHand;
    Ref<SceneObject> spine;
    Ref<SceneObject> footStep;
    Ref<SceneObject> shootPoint;
    Ref<Animator> m_anim;
    Ref<SceneObject> m_chargeEffectPrefab;
    Ref<SceneObject> m_shootablePrefab;
    Ref<SceneObject> m_effectStep1;
    Ref<SceneObject> m_effectStep2;
    Ref<SceneObject> m_effectStep3;
    Ref<SceneObject> m_effectPoint;
    std::vector<Ref<SceneObject>> m_effectShootPoints;
    AudioClipRef m_soundSpell;
    AudioClipRef m_soundStep1;
    AudioClipRef m_soundStep2;
    AudioClipRef m_soundStep3;

    void SpellAttack();
    void SpellShooting();
    void Spelling();
    void SpellingStep1();
    void SpellingStep2();
    void SpellingStep3();

    // The step-1 effect leans as the quaternion (0, 45, -45, 1) points, made unit.
    static Quat step1Rotation();

protected:
    void started() override;

private:
    TimedRoutine Step1();
    TimedRoutine Step2();
    TimedRoutine Step3();
    void HoldEffect(const Ref<SceneObject>& effect, const Ref<SceneObject>& holder, const Quat& rotation,
                    float lifeSeconds);
    void Launch(SceneObject& copy);
    void PlaySound(const AudioClipRef& clip);
    void TraceStep(int step);

    Ref<AudioSource> m_audio;
    Vec3 m_SpawnPosition{0.0f};
};

} // namespace torvel
