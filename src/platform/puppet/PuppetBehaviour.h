#pragma once
// The balance behaviour of a puppet. Standing (Puppet) it leaves the puppet's
// pins and muscles at full strength; a hit of at least `unpinImpulse` on any
// muscle, or SetState(Unpinned), drops both to nothing, so the puppet goes limp
// and stops following the animation. After lying still for `getUpDelay` it gets
// up, if allowed, by regaining its pins over time. A dead puppet stays down.
// Hooks: started (joins its puppet), physicsTick (lying and getting up).
#include "platform/puppet/PuppetBehaviourBase.h"

namespace torvel {

enum class PuppetBehaviourState { Puppet = 0, Unpinned = 1, GetUp = 2 };

class PuppetBehaviour final : public PuppetBehaviourBase {
public:
    bool canGetUp = true;
    float unpinImpulse = 40.0f;   // N·s in one contact
    float getUpDelay = 2.0f;      // seconds lying before getting up
    float maxGetUpSpeed = 0.5f;   // m/s of the hips: a puppet still tumbling stays down
    float regainPinSpeed = 1.0f;  // pin weight regained per second while getting up

    PuppetBehaviourState state() const { return m_state; }
    void SetState(PuppetBehaviourState state);
    // For messages and UI bindings, which carry no enumerations of this type.
    void Unpin() { SetState(PuppetBehaviourState::Unpinned); }

    float pinScale() const override;
    float muscleScale() const override;
    void muscleHit(const MuscleHit& hit) override;
    void puppetResurrected() override { SetState(PuppetBehaviourState::Puppet); }

protected:
    void physicsTick() override;

private:
    void lie(float dt);
    void getUp(float dt);

    PuppetBehaviourState m_state = PuppetBehaviourState::Puppet;
    float m_lyingTime = 0.0f;
    float m_regained = 1.0f;  // share of the pins back while getting up
};

} // namespace torvel
