/*
 * Decides how much of a puppet's pin and muscle strength is left, by moving between three states.
 * A strong enough hit leads to Unpinned; physics steps then time the lying and ramp the strength
 * back until the puppet stands again. The puppet multiplies its own weights by the scales given
 * here, so a new state acts the next time it asks. After construction the state changes through
 * SetState alone, which also restarts the lying timer and the ramp.
 */
#include "platform/puppet/PuppetBehaviour.h"

#include "platform/physics/RigidBody.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace torvel {
namespace {

const bool registeredPuppetBehaviour = [] {
    registerEnum<PuppetBehaviourState>("PuppetBehaviourState", {{"Puppet", 0}, {"Unpinned", 1}, {"GetUp", 2}});
    ComponentType<PuppetBehaviour>("PuppetBehaviour")
        .base<PuppetBehaviourBase>()
        .field("canGetUp", &PuppetBehaviour::canGetUp)
        .field("unpinImpulse", &PuppetBehaviour::unpinImpulse)
        .field("getUpDelay", &PuppetBehaviour::getUpDelay)
        .field("maxGetUpSpeed", &PuppetBehaviour::maxGetUpSpeed)
        .field("regainPinSpeed", &PuppetBehaviour::regainPinSpeed)
        .operation("Unpin", &PuppetBehaviour::Unpin);
    return true;
}();

} // namespace

void PuppetBehaviour::SetState(PuppetBehaviourState state)
{
    m_state = state;
    m_lyingTime = 0.0f;
    m_regained = state == PuppetBehaviourState::GetUp ? 0.0f : 1.0f;
}

float PuppetBehaviour::pinScale() const
{
    switch (m_state) {
    case PuppetBehaviourState::Puppet: return 1.0f;
    case PuppetBehaviourState::Unpinned: return 0.0f;
    case PuppetBehaviourState::GetUp: return m_regained;
    }
    return 1.0f;
}

// Limp means limp: no muscle holds a pose the pins no longer carry.
float PuppetBehaviour::muscleScale() const { return pinScale(); }

void PuppetBehaviour::muscleHit(const MuscleHit& hit)
{
    if (m_state != PuppetBehaviourState::Unpinned && hit.impulse >= unpinImpulse)
        SetState(PuppetBehaviourState::Unpinned);
}

void PuppetBehaviour::physicsTick()
{
    // A dead or frozen puppet neither counts lying time nor regains pins.
    const RagdollPuppet* p = getPuppet();
    if (!p || !p->isAlive())
        return;
    const float dt = scene().clock().fixedDeltaTime();
    if (m_state == PuppetBehaviourState::Unpinned)
        lie(dt);
    else if (m_state == PuppetBehaviourState::GetUp)
        getUp(dt);
}

void PuppetBehaviour::lie(float dt)
{
    // The wait starts once getting up is allowed: a body let go after being
    // dragged lies a while before it stands.
    if (!canGetUp) {
        m_lyingTime = 0.0f;
        return;
    }
    m_lyingTime += dt;
    if (m_lyingTime < getUpDelay)
        return;
    const Muscle* hips = getPuppet()->muscle(HumanBodyBones::Hips);
    const RigidBody* body = hips ? hips->body.get() : nullptr;
    // Too much speed only postpones getting up and leaves the timer as it is, so the first slow
    // enough step after the delay will do. Without a hips body the delay alone decides.
    if (body && glm::length(body->velocity()) > maxGetUpSpeed)
        return;
    SetState(PuppetBehaviourState::GetUp);
}

void PuppetBehaviour::getUp(float dt)
{
    if (!canGetUp) {
        SetState(PuppetBehaviourState::Unpinned);
        return;
    }
    // At a speed of 1 and steps of 0.02 s the ramp takes about 50 steps. A negative speed counts
    // as zero.
    m_regained = std::min(1.0f, m_regained + std::max(regainPinSpeed, 0.0f) * dt);
    if (m_regained >= 1.0f)
        SetState(PuppetBehaviourState::Puppet);
}

} // namespace torvel
