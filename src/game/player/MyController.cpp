/*
 * Fills the movement state from touch input on each tick and pushes the rigid body on each physics
 * step; the two paths read the joystick separately. tick runs the base step first, then makes sure
 * a hand slot is known, because the prop buttons and the drop both read propRootRight. The slot
 * and the body are found on demand and kept as references, and the search repeats while they are
 * missing.
 */
#include "game/player/MyController.h"

#include "platform/input/KeyboardKeys.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/PropSlot.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

namespace torvel {
namespace {

const auto registeredMyController = ComponentType<MyController>("MyController")
                            .base<CharacterInputBase>()
                            .field("propRootRight", &MyController::propRootRight)
                            .field("hitKey", &MyController::hitKey)
                            .field("btnPickUpProp", &MyController::btnPickUpProp)
                            .field("btnDropProp", &MyController::btnDropProp);

// -0.2 and 0.2 themselves pass; only values strictly between are cleared.
float deadZone(float v) { return std::abs(v) < MyController::kDeadZone ? 0.0f : v; }

Vec3 normalizedOrZero(const Vec3& v)
{
    const float length = glm::length(v);
    return length > 0.0f ? v / length : Vec3(0.0f);
}

void showObject(const Ref<SceneObject>& ref, bool shown)
{
    if (SceneObject* o = ref.get())
        o->setActive(shown);
}

} // namespace

RigidBody* MyController::GetBody()
{
    if (!m_myBody)
        if (auto* body = object().getComponent<RigidBody>())
            m_myBody = body->ref<RigidBody>();
    return m_myBody.get();
}

Vec3 MyController::moveFromJoystick(Vec2 stick) const
{
    // Each axis is cleared on its own and the rest is scaled to length 1, so how far the stick is
    // pushed is lost: (0.1, 0.5) becomes (0, 0, 1) before the camera turns it.
    const Vec3 direction = cameraRotation() * normalizedOrZero(Vec3(deadZone(stick.x), 0.0f, deadZone(stick.y)));
    if (direction == Vec3(0.0f))
        return Vec3(0.0f);
    // A camera tilted 45 degrees down turns forward into about (0, -0.71, 0.71). Removing the part
    // along up leaves (0, 0, 0.71), and scaling again restores length 1, so pitch does not slow
    // the player.
    const Vec3 up = transform().up();
    return normalizedOrZero(direction - up * glm::dot(direction, up));
}

void MyController::tick()
{
    baseTick();
    takeHandSlotOfOwnPuppet();
    state.actionIndex = KeyboardKeys::isHeld(hitKey) ? 1 : 0;
    state.move = moveFromJoystick(TouchControls::GetAxis(touch::kJoystick)) * speedFactor();
    state.jump = TouchControls::GetButtonDown(touch::kJumpBtn);
    state.crouch = canCrouch && TouchControls::GetButton(touch::kCrouchBtn);
    updatePropButtons();
    PropSlot* slot = propRootRight.get();
    if (TouchControls::GetButton(touch::kDropPropBtn) && slot && slot->isHolding())
        slot->drop();
    // Flips once per press. state.move is already set by now, so a flip can affect the speed from
    // the next tick at the earliest.
    if (TouchControls::GetButtonDown(touch::kRunBtn))
        walkToggle = !walkToggle;
}

// The slot is made with the puppet's bones at run time, so a scene cannot
// name it; when it is left empty the player's own puppet's right hand serves.
void MyController::takeHandSlotOfOwnPuppet()
{
    if (propRootRight)
        return;
    if (auto* puppet = object().root()->getComponentInChildren<RagdollPuppet>())
        if (PropSlot* slot = puppet->rightHandSlot())
            propRootRight = slot->ref<PropSlot>();
}

void MyController::updatePropButtons()
{
    const PropSlot* slot = propRootRight.get();
    if (!slot)
        return;
    showObject(btnDropProp, slot->isHolding());
    showObject(btnPickUpProp, !slot->isHolding());
}

void MyController::physicsTick()
{
    RigidBody* body = GetBody();
    if (!body)
        return;
    // The dead zone is not applied here: a stick at (0, 0.1) leaves state.move at zero but still
    // adds an impulse of 0.1 * 6 = 0.6.
    const float y = TouchControls::GetAxis(touch::kJoystick).y;
    body->addForce(transform().forward() * y * kPush, ForceMode::Impulse);
}

} // namespace torvel
