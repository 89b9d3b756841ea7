/*
 * Drives a rigid body from the input component's state once per physics step. The step probes the
 * ground, settles crouching, sets the velocity, turns the object and then calls onState; each
 * stage reads flags left by the earlier ones, so the order matters. The amounts kept along the way
 * are what animation reads through the getters.
 */
#include "platform/character/CharacterThirdPerson.h"

#include "platform/character/CharacterInputBase.h"
#include "platform/core/Clock.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

// Seconds after a jump during which ground hits do not count. The probe still reaches the floor
// just after take-off, and without this pause the character would be grounded again and could jump
// a second time.
constexpr float kJumpRest = 0.2f;
constexpr float kProbeLift = 0.1f;  // rays start a little inside the feet

const auto registeredCharacterThirdPerson = ComponentType<CharacterThirdPerson>("CharacterThirdPerson")
                            .field("runSpeed", &CharacterThirdPerson::runSpeed)
                            .field("crouchSpeedFactor", &CharacterThirdPerson::crouchSpeedFactor)
                            .field("acceleration", &CharacterThirdPerson::acceleration)
                            .field("airControl", &CharacterThirdPerson::airControl)
                            .field("turnSpeed", &CharacterThirdPerson::turnSpeed)
                            .field("jumpPower", &CharacterThirdPerson::jumpPower)
                            .field("groundCheckDistance", &CharacterThirdPerson::groundCheckDistance)
                            .layerMaskField("groundLayers", &CharacterThirdPerson::groundLayers);

Vec3 flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

} // namespace

void CharacterThirdPerson::started()
{
    if (auto* input = object().getComponent<CharacterInputBase>())
        m_input = input->ref<CharacterInputBase>();
    if (auto* body = object().getComponent<RigidBody>()) {
        m_body = body->ref<RigidBody>();
        body->setFreezeRotation(true);  // the capsule stays upright; we turn it ourselves
    }
}

const CharacterState* CharacterThirdPerson::inputState() const
{
    const CharacterInputBase* input = m_input.get();
    return input ? &input->state : nullptr;
}

void CharacterThirdPerson::physicsTick()
{
    const CharacterState* state = inputState();
    RigidBody* body = m_body.get();
    // Without input or body the whole step is skipped, including the jump countdown and onState.
    if (!state || !body)
        return;
    const float dt = Clock::kFixedDeltaTime;
    m_jumpRest = std::max(0.0f, m_jumpRest - dt);
    checkGround();
    // Needs this step's ground result and must precede move, which picks the crouch speed from it.
    m_crouching = state->crouch && m_grounded;
    move(*body, *state, dt);
    turn(*state, dt);
    onState(*state);
}

void CharacterThirdPerson::checkGround()
{
    // The middle of the feet first; two rays a little apart only when it finds
    // nothing, so a ledge under one edge of the feet still counts.
    const Vec3 feet = transform().position();
    m_grounded = false;
    for (const Vec3& offset : {Vec3(0.0f), Vec3(0.15f, 0, 0), Vec3(-0.15f, 0, 0)})
        if (groundUnder(feet + offset)) {
            // A hit ends the search even while the jump pause runs; it just does not ground the
            // character.
            m_grounded = m_jumpRest <= 0.0f;
            return;
        }
}

bool CharacterThirdPerson::groundUnder(const Vec3& point)
{
    // The ray starts above the feet, so the lift is added back: 0.1 + 0.15 = 0.25 ends 0.15 below
    // them.
    const float reach = kProbeLift + groundCheckDistance;
    const auto hits = PhysicsWorld::of(scene()).raycastAll(point + Vec3(0, kProbeLift, 0), Vec3(0, -1, 0), reach,
                                                           groundLayers);
    // All hits are examined because the ray starts within the character and may meet its own parts
    // before the floor.
    for (const RaycastHit& hit : hits)
        if (!isOwnPart(hit))
            return true;
    return false;
}

bool CharacterThirdPerson::isOwnPart(const RaycastHit& hit) const
{
    const SceneObject* hitObject = hit.object.get();
    // A hit whose object cannot be resolved is treated as the character's own, so it never counts
    // as ground.
    return !hitObject || hitObject == &object() || hitObject->transform().isChildOf(transform());
}

void CharacterThirdPerson::move(RigidBody& body, const CharacterState& state, float dt)
{
    const float speed = runSpeed * (m_crouching ? crouchSpeedFactor : 1.0f);
    const Vec3 wanted = flat(state.move) * speed;
    const Vec3 velocity = body.velocity();
    const Vec3 horizontal = flat(velocity);
    const Vec3 change = wanted - horizontal;
    const float maxChange = acceleration * (m_grounded ? 1.0f : airControl) * dt;
    const float length = glm::length(change);
    // Limits the change of velocity per step: at the defaults, standstill to 4.5 m/s takes 0.225 s
    // on the ground and 0.75 s in the air. A zero change takes the second branch, which avoids
    // dividing by zero.
    Vec3 next = horizontal + (length > maxChange ? change / length * maxChange : change);
    float vertical = velocity.y;
    if (state.jump && m_grounded) {
        // Replaces the vertical speed instead of adding to it; without a jump the body's own value
        // passes through, so falling continues.
        vertical = jumpPower;
        m_grounded = false;
        m_jumpRest = kJumpRest;
    }
    body.setVelocity(Vec3(next.x, vertical, next.z));
    const Vec3 forward = flat(transform().forward());
    // Measures only speed along the facing: 2.25 m/s forward at run speed 4.5 gives 0.5, and
    // moving backward clamps to 0.
    m_forwardAmount = std::clamp(glm::dot(next, glm::length(forward) > 0 ? glm::normalize(forward) : forward) /
                                     std::max(runSpeed, 1e-3f),
                                 0.0f, 1.0f);
    m_verticalVelocity = vertical;
}

void CharacterThirdPerson::turn(const CharacterState& state, float dt)
{
    Vec3 target = flat(state.move);
    if (glm::length(target) < 1e-3f) {
        m_turnAmount = 0.0f;
        return;  // standing: keep the facing; the look point is for the head and camera
    }
    target = glm::normalize(target);
    // The tiny z offset keeps normalize from receiving a zero vector when the object's forward is
    // vertical.
    const Vec3 forward = glm::normalize(flat(transform().forward()) + Vec3(0, 0, 1e-6f));
    // Signed angle about the y axis: facing +z with a target of +x gives +90 degrees, hence a turn
    // amount of 0.5. At 540 degrees per second that turn takes a sixth of a second.
    const float angle = std::atan2(glm::cross(forward, target).y, glm::dot(forward, target));
    const float maxStep = glm::radians(turnSpeed) * dt;
    const float step = std::clamp(angle, -maxStep, maxStep);
    m_turnAmount = std::clamp(angle / glm::pi<float>(), -1.0f, 1.0f);
    transform().setRotation(glm::angleAxis(step, Vec3(0, 1, 0)) * transform().rotation());
}

} // namespace torvel
