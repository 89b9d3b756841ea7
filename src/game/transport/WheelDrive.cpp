/*
 * Turns the joystick and brake button into steering, motor and brake values on the car's wheel
 * colliders. The colliders are gathered once, by whichever of started and disabled runs first, and
 * every other step works on that list. While the player rides, tick reads the input into one Drive
 * and hands it to each wheel, then moves that wheel's shape to match. The sign of a wheel's local
 * z decides whether it counts as front or rear, both when driving and when parking.
 */
#include "game/transport/WheelDrive.h"

#include "game/transport/RideVehicleTrigger.h"
#include "platform/input/TouchControls.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const bool registeredWheelDrive = [] {
    registerEnum<WheelDrive::DriveType>("DriveType",
                                        {{"RearWheelDrive", 0}, {"FrontWheelDrive", 1}, {"AllWheelDrive", 2}});
    ComponentType<WheelDrive>("WheelDrive")
        .field("maxAngle", &WheelDrive::maxAngle)
        .field("maxTorque", &WheelDrive::maxTorque)
        .field("brakeTorque", &WheelDrive::brakeTorque)
        .field("wheelShape", &WheelDrive::wheelShape)
        .field("criticalSpeed", &WheelDrive::criticalSpeed)
        .field("stepsBelow", &WheelDrive::stepsBelow)
        .field("stepsAbove", &WheelDrive::stepsAbove)
        .field("driveType", &WheelDrive::driveType)
        .field("rideVehicleTrigger", &WheelDrive::rideVehicleTrigger);
    return true;
}();

} // namespace

void WheelDrive::started()
{
    collectWheels();
    addWheelShapes();
}

void WheelDrive::tick()
{
    const RideVehicleTrigger* ride = rideVehicleTrigger.get();
    if (!ride || !ride->nowRiding || m_Wheels.empty())
        return;
    if (WheelCollider* first = m_Wheels.front().get())
        first->configureVehicleSubsteps(criticalSpeed, stepsBelow, stepsAbove);
    const Vec2 stick = TouchControls::GetAxis(touch::kJoystick);
    // With the default fields, a stick at (0.5, -1) gives an angle of 15 degrees and a torque of
    // -300, which is reverse.
    const Drive drive{maxAngle * stick.x, maxTorque * stick.y,
                      TouchControls::GetButton(touch::kBrakeBtn) ? brakeTorque : 0.0f};
    for (const Ref<WheelCollider>& ref : m_Wheels)
        if (WheelCollider* wheel = ref.get()) {
            apply(*wheel, drive);
            placeShape(*wheel);
        }
}

// Only wheels already collected: at creation the car's wheels may not be built yet.
void WheelDrive::enabled()
{
    if (m_collected)
        releaseParkingBrake();
}

void WheelDrive::disabled() { park(); }

void WheelDrive::collectWheels()
{
    // The flag, not an empty list, marks the work as done, so a second call never adds the same
    // wheels twice.
    if (m_collected)
        return;
    m_collected = true;
    for (WheelCollider* wheel : object().getComponentsInChildren<WheelCollider>())
        m_Wheels.push_back(wheel->ref<WheelCollider>());
}

void WheelDrive::addWheelShapes()
{
    const SceneObject* shape = wheelShape.get();
    if (!shape)
        return;
    // Each shape becomes a child of its wheel's object, where placeShape looks for it.
    for (const Ref<WheelCollider>& ref : m_Wheels)
        if (WheelCollider* wheel = ref.get())
            cloneObject(scene(), *shape, &wheel->object()).setActive(true);
}

void WheelDrive::apply(WheelCollider& wheel, const Drive& drive) const
{
    // A wheel at exactly z = 0 is neither steered nor braked here, but it is driven with the front
    // wheels in front and all wheel drive.
    const float z = wheel.transform().localPosition().z;
    if (z > 0.0f)
        wheel.steerAngle = drive.angle;
    if (z < 0.0f) {
        wheel.brakeTorque = drive.brake;
        if (driveType != DriveType::FrontWheelDrive)
            wheel.motorTorque = drive.torque;
    }
    if (z >= 0.0f && driveType != DriveType::RearWheelDrive)
        wheel.motorTorque = drive.torque;
}

void WheelDrive::placeShape(WheelCollider& wheel) const
{
    // Only the first child is moved, and the collider's own object stays put, so the local z that
    // apply reads is not disturbed.
    const auto& children = wheel.transform().children();
    if (!wheelShape || children.empty())
        return;
    Vec3 position;
    Quat rotation;
    wheel.getWorldPose(position, rotation);
    children.front()->transform().setPosition(position);
    children.front()->transform().setRotation(rotation);
}

// The brake on the rear wheels only, as the brake button does: a full brake on
// the front wheels of a fast car tips it over its nose.
void WheelDrive::park()
{
    // The component can be switched off before started has run, so the wheels are gathered here if
    // they have not been yet.
    collectWheels();
    for (const Ref<WheelCollider>& ref : m_Wheels)
        if (WheelCollider* wheel = ref.get()) {
            wheel->motorTorque = 0.0f;
            wheel->steerAngle = 0.0f;
            wheel->brakeTorque = wheel->transform().localPosition().z < 0.0f ? brakeTorque : 0.0f;
        }
}

} // namespace torvel

namespace torvel {

void WheelDrive::releaseParkingBrake()
{
    // Clears the brake only; motor and steering stay at the zeros park wrote until tick applies
    // new input.
    for (const Ref<WheelCollider>& ref : m_Wheels)
        if (WheelCollider* wheel = ref.get())
            wheel->brakeTorque = 0.0f;
}

} // namespace torvel
