#pragma once
// A wheel of the body above it, cast as a ray along the body's down axis from
// this object's position: suspension, motor and brake torque, steering. All the
// wheels of one body make one Bullet raycast vehicle, built by the world at the
// start of the next physics step after a wheel is enabled. The sub-stepping
// setting runs the car's wheels in finer steps while it is slow (slow wheels
// roll smoother finer); the rest of the world still steps once.
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class RigidBody;

class WheelCollider final : public Component {
public:
    float radius = 0.5f;
    float suspensionDistance = 0.3f;  // metres of travel, downward from this object
    float suspensionSpring = 35000.0f;  // N/m
    float suspensionDamper = 4500.0f;   // N·s/m
    float friction = 1.5f;              // grip: largest friction force per unit load
    // Driven at run time.
    float motorTorque = 0.0f;  // N·m; negative drives backwards
    float brakeTorque = 0.0f;  // N·m; while braking the motor does not drive this wheel
    float steerAngle = 0.0f;   // degrees, positive to the right

    void configureVehicleSubsteps(float speedThreshold, int stepsBelow, int stepsAbove);
    int substepsAt(float speed) const;

    bool isGrounded() const;
    float rpm() const;
    // Where the wheel is drawn: on its suspension, steered and spun.
    void getWorldPose(Vec3& position, Quat& rotation) const;

    RigidBody* attachedRigidbody() const;
    std::uint32_t physicsId() const { return m_physicsId; }

protected:
    void enabled() override;
    void disabled() override;

private:
    friend class PhysicsWorld;
    std::uint32_t m_physicsId = 0;
    float m_speedThreshold = 5.0f;
    int m_stepsBelow = 1;
    int m_stepsAbove = 1;
};

} // namespace torvel
