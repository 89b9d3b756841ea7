#pragma once
// The wheels of a car: while its ride trigger says the player drives, the
// joystick steers the front wheels and drives the wheels of the drive type
// (back on the stick is reverse, not brake), "brakeBtn" brakes the rear wheels.
// Switched off (the player got out, or before the first ride), every wheel is
// parked: no motor, straight, the rear brake on, so an empty car never drives off
// on the last input it had; switched on, the parking brake is let go.
// Uses started, tick, enabled, disabled.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <vector>

namespace torvel {

class RideVehicleTrigger;
class WheelCollider;

class WheelDrive final : public Component {
public:
    enum class DriveType : std::int32_t { RearWheelDrive = 0, FrontWheelDrive = 1, AllWheelDrive = 2 };

    float maxAngle = 30.0f;  // degrees at full joystick
    float maxTorque = 300.0f;
    float brakeTorque = 30000.0f;
    Ref<SceneObject> wheelShape;
    float criticalSpeed = 5.0f;  // m/s
    int stepsBelow = 5;
    int stepsAbove = 1;
    DriveType driveType = DriveType::RearWheelDrive;
    Ref<RideVehicleTrigger> rideVehicleTrigger;

    const std::vector<Ref<WheelCollider>>& wheels() const { return m_Wheels; }

protected:
    void started() override;
    void tick() override;
    void enabled() override;
    void disabled() override;

private:
    struct Drive {
        float angle = 0.0f;
        float torque = 0.0f;
        float brake = 0.0f;
    };

    void collectWheels();
    void addWheelShapes();
    void apply(WheelCollider& wheel, const Drive& drive) const;
    void placeShape(WheelCollider& wheel) const;
    void park();
    void releaseParkingBrake();

    std::vector<Ref<WheelCollider>> m_Wheels;
    bool m_collected = false;
};

} // namespace torvel
