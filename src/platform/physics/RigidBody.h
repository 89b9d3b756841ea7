#pragma once
// A simulated body for its object and the colliders under it that have no
// nearer body of their own. A dynamic body's simulated placement moves its
// object after every physics step; an object that game code moves or teleports
// moves its body before the next (a kinematic body follows its object always).
// Registers with the PhysicsWorld in enabled() and leaves in disabled().
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <optional>

class btRigidBody;

namespace torvel {

// How addForce reads its vector: Force (N, over the step) and Acceleration
// (m/s², over the step, whatever the mass) act through the step; Impulse
// (N·s) and VelocityChange (m/s, whatever the mass) change the velocity at once.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

class RigidBody final : public Component {
public:
    // Designer fields; after the body is in the world change them through the setters.
    float mass = 1.0f;
    float drag = 0.0f;          // linear damping, 0 to 1
    float angularDrag = 0.05f;  // angular damping, 0 to 1
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    int solverIterations = 10;
    // Slower than both for two seconds, a body sleeps (costs next to nothing)
    // until something touches it, pulls it by a joint or pushes it.
    float sleepSpeed = 0.8f;         // m/s
    float sleepAngularSpeed = 1.0f;  // rad/s

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    void setMass(float value);
    void setKinematic(bool on);
    void setUseGravity(bool on);
    void setDrag(float linear, float angular);
    void setFreezeRotation(bool on);
    void setSolverIterations(int count);
    // A stand-in is a dynamic body carried for a while as a kinematic one by
    // the code that places it anyway (a far person's walk): it leaves the
    // ground and the walls to that code, which is most of what a walking body
    // costs, and still meets every other moving body, so bumps and blows are
    // reported as before. Velocities and forces given meanwhile are dropped,
    // as for any kinematic body.
    void setStandIn(bool on);
    bool isStandIn() const { return m_standIn; }
    // Kinematic by design or for a stand-in's while.
    bool movesKinematically() const { return isKinematic || m_standIn; }

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    // The simulated placement (the object's, once the step has written it).
    Vec3 position() const;
    Quat rotation() const;

    // Placement and velocities as the four readers give them, and the two
    // velocities set as their setters set them, with the body looked up once:
    // a puppet drives each of its limbs so every step.
    struct Motion {
        Vec3 position;
        Quat rotation;
        Vec3 velocity;
        Vec3 angularVelocity;
    };
    Motion motion() const;
    void setVelocities(const std::optional<Vec3>& velocity, const std::optional<Vec3>& angularVelocity);
    // Places the object, and so the body before the next step.
    void movePosition(const Vec3& worldPosition);
    void moveRotation(const Quat& worldRotation);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    std::uint32_t physicsId() const { return m_physicsId; }

protected:
    void enabled() override;
    void disabled() override;

private:
    friend class PhysicsWorld;
    btRigidBody* bullet() const;
    void settingsChanged();

    std::uint32_t m_physicsId = 0;  // set by the world while registered
    mutable std::size_t m_builtSlotHint = 0;  // where the world last found it among the built bodies
    Vec3 m_pendingVelocity{0.0f};   // velocities given before the body is built
    Vec3 m_pendingAngularVelocity{0.0f};
    bool m_standIn = false;
};

} // namespace torvel
