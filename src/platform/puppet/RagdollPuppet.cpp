/*
 * Keeps a built puppet in step with its animated target. Physics steps first settle rest, state
 * and mode, then drive the bodies toward the captured targets; lateTick captures those from the
 * bones and may blend the physical pose over them, and tick puts the animated pose back. The
 * m_applied values are compared with the wanted ones, so writing a field and calling its setter
 * take the same path. Coming back into the world takes two steps: one places the muscles at rest,
 * the next jumps them to their targets.
 */
#include "platform/puppet/RagdollPuppet.h"

#include "platform/anim/HumanoidRig.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/MuscleDrive.h"
#include "platform/puppet/PropSlot.h"
#include "platform/puppet/PuppetBehaviourBase.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <optional>

namespace torvel {
namespace {

const bool registeredRagdollPuppet = [] {
    registerEnum<PuppetMode>("PuppetMode", {{"Active", 0}, {"Kinematic", 1}, {"Disabled", 2}});
    registerEnum<PuppetState>("PuppetState", {{"Alive", 0}, {"Dead", 1}, {"Frozen", 2}});
    ComponentType<RagdollPuppet>("RagdollPuppet")
        .field("targetRoot", &RagdollPuppet::targetRoot)
        .field("mode", &RagdollPuppet::mode)
        .field("state", &RagdollPuppet::state)
        .field("pinWeight", &RagdollPuppet::pinWeight)
        .field("muscleWeight", &RagdollPuppet::muscleWeight)
        .field("mappingWeight", &RagdollPuppet::mappingWeight)
        .field("solverIterationCount", &RagdollPuppet::solverIterationCount)
        .layerField("muscleLayer", &RagdollPuppet::muscleLayer)
        .field("totalMass", &RagdollPuppet::totalMass)
        .field("internalCollisions", &RagdollPuppet::internalCollisions)
        .field("teleportDistance", &RagdollPuppet::teleportDistance)
        .field("behaviours", &RagdollPuppet::behaviours)
        .layerMaskField("wakeLayers", &RagdollPuppet::wakeLayers)
        .field("wakeDistance", &RagdollPuppet::wakeDistance)
        .operation("Kill", &RagdollPuppet::Kill)
        .operation("Resurrect", &RagdollPuppet::Resurrect)
        .operation("Freeze", &RagdollPuppet::Freeze);
    return true;
}();

float unit(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A puppet goes back to rest a little farther out than it wakes, so that one
// standing at the edge does not enter and leave the world step after step.
constexpr float kRestMargin = 1.0f;

} // namespace

// Hooks.

void RagdollPuppet::started()
{
    // Listed before build, which already asks whether the puppet may rest; that depends on the
    // behaviours' pin scales.
    for (PuppetBehaviourBase* b : object().getComponentsInChildren<PuppetBehaviourBase>(true))
        addBehaviour(*b);
    build();
}

void RagdollPuppet::enabled()
{
    // Shown again after being hidden: the muscles re-enter the world and their
    // joints are built anew from wherever they stand.
    if (m_built && m_appliedMode != PuppetMode::Disabled) {
        m_reenter = true;
        m_settling = true;
    }
}

void RagdollPuppet::physicsTick()
{
    if (!m_built)
        return;
    // Rest comes first because it decides the wanted mode that applyChanges compares with the
    // applied one.
    updateRest();
    applyChanges();
    if (m_appliedMode == PuppetMode::Disabled)
        return;
    // This step only leaves the muscles in the rest pose; driving them now would have the joints
    // measure their limits from another one. After build they already stand there, so only a
    // re-entry places them again.
    if (m_settling) {
        if (m_reenter) {
            placeAtRest();
            applyCollisionIgnores();
            m_reenter = false;
            m_onTargetsNext = m_hasTargets;
        }
        m_settling = false;
        return;
    }
    if (m_onTargetsNext) {
        // The joints were built at rest; the body goes on from the animated pose.
        m_onTargetsNext = false;
        teleportToTarget();
    }
    if (state == PuppetState::Frozen)
        return;
    if (m_appliedMode == PuppetMode::Kinematic)
        followKinematic();
    else
        follow(scene().clock().fixedDeltaTime());
    ++m_stepsSinceCapture;
    if (state == PuppetState::Dead)
        m_farSettle.step(scene(), m_muscles, scene().clock().fixedDeltaTime());
    else
        m_farSettle.forget();
}

void RagdollPuppet::tick()
{
    if (!m_built)
        return;
    // Changes are taken here as well, so a field written between two physics steps need not wait
    // for the next one.
    applyChanges();
    restoreAnimatedPose();
}

void RagdollPuppet::lateTick()
{
    if (!m_built || m_appliedMode == PuppetMode::Disabled)
        return;  // out of the world the targets are read when it comes back
    // The capture has to come before the mapping, or the physical pose would be read back as if it
    // were the animation.
    captureTargets();
    if (m_appliedMode != PuppetMode::Active || m_settling)
        return;
    // The looser the pins, the more of the physical pose shows: a mapping weight of 1 and a pin of
    // 0.25 give 0.75, a full pin gives 0 and leaves the bones alone. Dead and frozen puppets have
    // no pin, so they show at the full mapping weight.
    const float weight = unit(mappingWeight) * (1.0f - effectivePinWeight());
    if (weight > 0.0f)
        mapOntoBones(weight);
}

// Operations.

void RagdollPuppet::setMode(PuppetMode newMode)
{
    mode = newMode;
    if (m_built)
        applyChanges();
}

void RagdollPuppet::setSolverIterationCount(int count)
{
    solverIterationCount = count;
    if (m_built)
        applyChanges();
}

void RagdollPuppet::Kill()
{
    if (state == PuppetState::Dead)
        return;
    state = PuppetState::Dead;
    if (m_built)
        applyChanges();
}

void RagdollPuppet::Resurrect()
{
    state = PuppetState::Alive;
    if (m_built)
        applyChanges();
}

void RagdollPuppet::Freeze()
{
    state = PuppetState::Frozen;
    if (m_built)
        applyChanges();
}

// The pointer leads into m_muscles and must not be kept across a build, which clears that list.
// Null when the bone has no muscle.
const Muscle* RagdollPuppet::muscle(HumanBodyBones bone) const
{
    const int i = muscleIndex(bone);
    return i >= 0 ? &m_muscles[static_cast<std::size_t>(i)] : nullptr;
}

HumanoidRig* RagdollPuppet::targetRig() const { return m_rig.get(); }

PropSlot* RagdollPuppet::rightHandSlot() const { return m_rightHand.get(); }

void RagdollPuppet::addBehaviour(PuppetBehaviourBase& behaviour)
{
    // A second entry would count twice, since the factors are multiplied: a scale of 0.5 would act
    // as 0.25.
    for (const auto& b : behaviours)
        if (b.get() == &behaviour)
            return;
    behaviours.push_back(behaviour.ref<PuppetBehaviourBase>());
}

float RagdollPuppet::effectivePinWeight() const
{
    if (state != PuppetState::Alive)
        return 0.0f;
    // A pin weight of 0.8 and one behaviour at 0.5 give 0.4; a single behaviour at 0 lets go
    // entirely. Entries whose behaviour is gone are skipped.
    float w = unit(pinWeight);
    for (const auto& b : behaviours)
        if (const PuppetBehaviourBase* live = b.get())
            w *= unit(live->pinScale());
    return w;
}

float RagdollPuppet::effectiveMuscleWeight() const
{
    if (state != PuppetState::Alive)
        return 0.0f;
    float w = unit(muscleWeight);
    for (const auto& b : behaviours)
        if (const PuppetBehaviourBase* live = b.get())
            w *= unit(live->muscleScale());
    return w;
}

void RagdollPuppet::teleportToTarget()
{
    // A dt of zero makes the shift zero, so the muscles land on the targets exactly as captured.
    const Vec3 shift = targetShift(0.0f);
    for (Muscle& m : m_muscles)
        if (SceneObject* o = m.object.get())
            o->transform().setPositionAndRotation(m.targetPosition + shift, m.targetRotation);
    stopMuscles();
}

void RagdollPuppet::muscleContact(const MuscleCollision& muscle, const Contact& contact)
{
    Collider* other = contact.collider.get();
    // Muscles of one puppet may touch when internalCollisions is on; that is no hit and must not
    // unpin it.
    if (other && MuscleCollision::puppetOf(*other) == this)
        return;
    MuscleHit hit;
    hit.bone = muscle.bone;
    hit.impulse = glm::length(contact.impulse);
    hit.point = contact.points.empty() ? muscle.transform().position() : contact.points.front().point;
    hit.other = contact.collider;
    const auto listeners = behaviours;  // a behaviour may change the list
    for (const auto& b : listeners)
        if (PuppetBehaviourBase* live = b.get())
            live->muscleHit(hit);
}

// Changes of mode, state and solver iterations, made by the setters or by
// writing the fields.

void RagdollPuppet::applyChanges()
{
    if (solverIterationCount != m_appliedIterations) {
        m_appliedIterations = solverIterationCount;
        for (Muscle& m : m_muscles)
            if (RigidBody* body = m.body.get())
                body->setSolverIterations(solverIterationCount);
    }
    // State goes before mode because applyState may turn Kinematic into Active, which the
    // comparison below then picks up in the same call.
    if (state != m_appliedState)
        applyState();
    if (wantedMode() != m_appliedMode)
        applyMode();
}

// Resting.

void RagdollPuppet::updateRest()
{
    // Death or a loosened pin ends the rest at once, without waiting for the next look; the
    // applyChanges that follows in physicsTick brings the muscles back.
    if (!mayRest()) {
        m_resting = false;
        return;
    }
    // Between looks m_resting keeps its last answer. The counter starts at 0, so the first call
    // from build looks immediately.
    if (--m_restCheckIn > 0)
        return;
    m_restCheckIn = kRestCheckSteps;
    // With a wakeDistance of 6 an awake puppet goes to rest once nothing is within 7 m, and a
    // resting one wakes when something is within 6 m; in between it stays as it is.
    m_resting = !wakerNear(m_resting ? wakeDistance : wakeDistance + kRestMargin);
}

bool RagdollPuppet::mayRest() const
{
    // Asks the mode field, not m_appliedMode: that one is Disabled during a rest and would end it
    // at the next step.
    return wakeLayers != 0 && state == PuppetState::Alive && mode != PuppetMode::Disabled &&
           effectivePinWeight() >= 0.999f;
}

bool RagdollPuppet::wakerNear(float reach)
{
    const SceneObject* target = targetRoot.get();
    // Without a target there is no place to measure from, so the puppet counts as having a waker
    // near and stays in the world.
    if (!target)
        return true;
    return PhysicsWorld::of(scene()).anySolidNear(target->transform().position(), reach,
                                                  static_cast<std::uint32_t>(wakeLayers));
}

void RagdollPuppet::applyState()
{
    const PuppetState before = m_appliedState;
    // Recorded before the behaviours are told, so one that calls back into Kill or Resurrect does
    // not meet this same change as still pending.
    m_appliedState = state;
    if (state == PuppetState::Dead && mode == PuppetMode::Kinematic)
        mode = PuppetMode::Active;  // a limp puppet must be simulated to fall
    // If m_appliedMode is still Kinematic here, the bodies of a puppet that just died stay
    // kinematic until applyMode, later in applyChanges, frees them.
    applyBodyKinematic();
    // A body asleep when its pins let go would otherwise hang where it is instead of falling.
    for (Muscle& m : m_muscles)
        if (RigidBody* body = m.body.get())
            body->wakeUp();
    const auto listeners = behaviours;
    for (const auto& b : listeners) {
        PuppetBehaviourBase* live = b.get();
        if (!live)
            continue;
        // Freezing tells the behaviours nothing, but returning from Frozen to Alive counts as a
        // resurrection, just as returning from Dead does.
        if (state == PuppetState::Dead)
            live->puppetKilled();
        else if (state == PuppetState::Alive && before != PuppetState::Alive)
            live->puppetResurrected();
    }
}

void RagdollPuppet::applyMode()
{
    const bool wasDisabled = m_appliedMode == PuppetMode::Disabled;
    m_appliedMode = wantedMode();
    const bool on = m_appliedMode != PuppetMode::Disabled;
    for (Muscle& m : m_muscles)
        if (SceneObject* o = m.object.get())
            o->setActive(on);
    if (on && wasDisabled) {
        m_reenter = true;
        m_settling = true;
        // lateTick captures nothing while the mode is Disabled, so the old targets may be far
        // behind; the jump after settling needs fresh ones.
        captureTargets();
    }
    applyBodyKinematic();
}

void RagdollPuppet::applyBodyKinematic()
{
    const bool kinematic = m_appliedMode == PuppetMode::Kinematic || state == PuppetState::Frozen;
    bool changed = false;
    for (Muscle& m : m_muscles) {
        RigidBody* body = m.body.get();
        if (!body || body->isKinematic == kinematic)
            continue;
        body->setKinematic(kinematic);
        changed = true;
    }
    // Out of kinematic mode the bodies start from standing still.
    if (changed && !kinematic)
        stopMuscles();
}

// Following.

void RagdollPuppet::follow(float dt)
{
    const float pin = effectivePinWeight();
    const float turn = effectiveMuscleWeight();
    // With neither pull left no velocity is set, and gravity, contacts and joints alone move the
    // bodies.
    if (pin <= 0.0f && turn <= 0.0f)
        return;
    const Vec3 shift = targetShift(dt);
    // The first muscle stands for the whole puppet. Only a pinned puppet jumps: a limp one may lie
    // 4 m from its target, but with a teleportDistance of 3 it jumps there as soon as its pin
    // rises above zero.
    if (pin > 0.0f && !m_muscles.empty())
        if (const RigidBody* hips = m_muscles.front().body.get();
            hips && glm::length(hips->position() - (m_muscles.front().targetPosition + shift)) > teleportDistance) {
            teleportToTarget();
            return;
        }
    const Vec3 gravity = PhysicsWorld::of(scene()).gravity();
    for (Muscle& m : m_muscles) {
        RigidBody* body = m.body.get();
        if (!body)
            continue;
        const RigidBody::Motion now = body->motion();
        // Each stays empty when its weight is zero, so a puppet can be turned by its muscles
        // without being pulled into place, or the reverse.
        std::optional<Vec3> velocity;
        std::optional<Vec3> angularVelocity;
        if (pin > 0.0f)
            velocity = MuscleDrive::pinVelocity(now.position, now.velocity, m.targetPosition + shift, gravity, pin, dt);
        if (turn > 0.0f)
            angularVelocity =
                MuscleDrive::muscleAngularVelocity(now.rotation, now.angularVelocity, m.targetRotation, turn, dt);
        body->setVelocities(velocity, angularVelocity);
    }
}

void RagdollPuppet::followKinematic()
{
    const Vec3 shift = targetShift(scene().clock().fixedDeltaTime());
    for (Muscle& m : m_muscles)
        if (SceneObject* o = m.object.get())
            o->transform().setPositionAndRotation(m.targetPosition + shift, m.targetRotation);
}

Vec3 RagdollPuppet::targetShift(float dt) const
{
    // The targets were read after the last frame's animation; a body that moves
    // by physics carries its bones on by its velocity in the steps since.
    const SceneObject* target = targetRoot.get();
    const RigidBody* body = target ? target->getComponent<RigidBody>() : nullptr;
    if (!body || body->movesKinematically() || !body->isActiveAndEnabled())
        return Vec3(0.0f);
    // The count goes up only after following, hence the 1 added: in the third step after a capture
    // it is 2, and a target moving at 5 m/s with steps of 0.02 s is taken 0.3 m ahead.
    return body->velocity() * (dt * static_cast<float>(m_stepsSinceCapture + 1));
}

void RagdollPuppet::captureTargets()
{
    HumanoidRig* rig = m_rig.get();
    if (!rig)
        return;
    for (Muscle& m : m_muscles) {
        const Transform* bone = rig->bone(m.bone);
        if (!bone)
            continue;
        m.targetPosition = bone->position();
        m.targetRotation = bone->rotation();
        m.animatedLocalRotation = bone->localRotation();
    }
    if (const Transform* hips = rig->bone(HumanBodyBones::Hips))
        m_animatedHipsLocal = hips->localPosition();
    m_stepsSinceCapture = 0;
    m_hasTargets = true;
}

void RagdollPuppet::restoreAnimatedPose()
{
    HumanoidRig* rig = m_rig.get();
    if (!m_mapped || !rig)
        return;
    // Cleared first, so one mapping is undone at most once, even when several ticks pass before
    // the next.
    m_mapped = false;
    // A bone that someone else has posed since keeps that pose.
    for (Muscle& m : m_muscles)
        if (Transform* bone = rig->bone(m.bone); bone && bone->localRotation() == m.mappedLocalRotation)
            bone->setLocalRotation(m.animatedLocalRotation);
    if (Transform* hips = rig->bone(HumanBodyBones::Hips); hips && hips->localPosition() == m_mappedHipsLocal)
        hips->setLocalPosition(m_animatedHipsLocal);
}

void RagdollPuppet::mapOntoBones(float weight)
{
    HumanoidRig* rig = m_rig.get();
    if (!rig || !m_hasTargets)
        return;
    // Parents first (the muscle order), since each bone is set in world space.
    for (Muscle& m : m_muscles) {
        Transform* bone = rig->bone(m.bone);
        const SceneObject* o = m.object.get();
        if (!bone || !o)
            continue;
        const Transform& physical = o->transform();
        // Only the hips take a position as well; the other bones just turn, which keeps the
        // skeleton's own bone lengths.
        if (m.bone == HumanBodyBones::Hips) {
            bone->setPosition(glm::mix(m.targetPosition, physical.position(), weight));
            m_mappedHipsLocal = bone->localPosition();
        }
        bone->setRotation(glm::slerp(m.targetRotation, physical.rotation(), weight));
        // Read back from the bone, so restoreAnimatedPose can compare for exact equality and tell
        // an untouched bone from one posed since.
        m.mappedLocalRotation = bone->localRotation();
    }
    m_mapped = true;
}

} // namespace torvel
