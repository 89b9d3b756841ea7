/*
 * Builds a four-wheeled car in a scene of its own and checks the wheel colliders by what the body
 * does: resting, driving, braking, steering, and running with sub-steps. The constructor lets the
 * car settle before a test starts, so later readings measure the test's own input. A test then
 * sets the controls with drive(), advances the scene with step(), and reads position or forward
 * speed. Controls are stored in the wheels, so they stay in force over the steps until the next
 * drive() call.
 */
#include "platform/physics/PhysicsTestScene.h"
#include "platform/physics/WheelCollider.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using namespace testing_physics;

// A 1000 kg car on flat ground, facing +z, with four wheels.
struct Car {
    Scene scene;
    SceneObject& body = scene.createObject("Car");
    std::vector<WheelCollider*> wheels;

    Car()
    {
        ground(scene);
        body.transform().setPosition({0, 0.9f, 0});
        body.addComponent<BoxCollider>().size = {1.8f, 0.6f, 4.0f};
        body.addComponent<RigidBody>().mass = 1000.0f;
        // Order matters: drive() takes the first two entries, at z = +1.4, as the front pair and
        // the last two as the rear pair.
        const Vec3 spots[] = {{-0.9f, -0.3f, 1.4f}, {0.9f, -0.3f, 1.4f}, {-0.9f, -0.3f, -1.4f}, {0.9f, -0.3f, -1.4f}};
        for (const Vec3& at : spots) {
            SceneObject& w = scene.createObject("Wheel", &body);
            w.transform().setLocalPosition(at);
            auto& wheel = w.addComponent<WheelCollider>();
            wheel.radius = 0.35f;
            wheel.suspensionDistance = 0.3f;
            wheels.push_back(&wheel);
        }
        step(scene, 50);  // settle on the springs
    }
    // Rear-wheel drive: steering goes to wheels 0 and 1, motor and brake torque to 2 and 3. Each
    // call overwrites all three values on all wheels, so an argument left out resets that control
    // to zero.
    void drive(float torque, float steer = 0.0f, float brake = 0.0f)
    {
        for (std::size_t i = 0; i < wheels.size(); ++i) {
            const bool front = i < 2;
            wheels[i]->steerAngle = front ? steer : 0.0f;
            wheels[i]->motorTorque = front ? 0.0f : torque;
            wheels[i]->brakeTorque = front ? 0.0f : brake;
        }
    }
    Vec3 position() const { return body.transform().position(); }
    float forwardSpeed() const
    {
        return glm::dot(body.getComponent<RigidBody>()->velocity(), body.transform().forward());
    }
};

TEST(WheelCollider, CarRestsOnItsWheels)
{
    Car car;
    for (auto* w : car.wheels)
        EXPECT_TRUE(w->isGrounded());
    // The box is 0.6 high, so a car lying on its belly would have its centre at about 0.3; above
    // 0.4 the wheels must be carrying it.
    EXPECT_GT(car.position().y, 0.4f);
    const float height = car.position().y;
    step(car.scene, 10);
    EXPECT_NEAR(car.position().y, height, 0.005f);
    EXPECT_LT(glm::length(car.body.getComponent<RigidBody>()->velocity()), 0.02f)
        << "at rest, not rising against the step's gravity";
}

TEST(WheelCollider, MotorTorqueDrivesForwardAndBackward)
{
    Car car;
    car.drive(800.0f);
    step(car.scene, 150);
    EXPECT_GT(car.position().z, 2.0f);
    EXPECT_GT(car.forwardSpeed(), 1.0f);
    EXPECT_NEAR(car.position().x, 0.0f, 0.2f);

    car.drive(-800.0f);
    // More steps than the forward run, because the car must first lose the speed it gained there.
    step(car.scene, 400);
    EXPECT_LT(car.forwardSpeed(), -1.0f);
}

TEST(WheelCollider, BrakeStopsARollingCar)
{
    Car car;
    car.drive(1000.0f);
    step(car.scene, 150);
    // Without this speed the brake check below would pass on a car that never moved.
    ASSERT_GT(car.forwardSpeed(), 1.0f);
    car.drive(0.0f, 0.0f, 3000.0f);
    step(car.scene, 150);
    EXPECT_NEAR(car.forwardSpeed(), 0.0f, 0.1f);
}

TEST(WheelCollider, PositiveSteeringTurnsRight)
{
    Car car;
    car.drive(800.0f, 25.0f);
    step(car.scene, 60);
    // Facing +z, right is +x.
    EXPECT_GT(car.position().x, 0.5f);
    EXPECT_GT(car.body.transform().forward().x, 0.2f);
}

TEST(WheelCollider, WorldPoseFollowsSteeringAndSuspension)
{
    Car car;
    car.drive(0.0f, 30.0f);
    step(car.scene);
    Vec3 p;
    Quat q;
    car.wheels[0]->getWorldPose(p, q);
    EXPECT_NEAR(p.y, 0.35f, 0.05f);  // the wheel stands on the ground
    const Vec3 axle = q * Vec3(1, 0, 0);
    // Turned 30 degrees about the vertical, the axle has a z part of sin(30°) = 0.5; abs() leaves
    // the sign open.
    EXPECT_NEAR(std::abs(axle.z), std::sin(glm::radians(30.0f)), 0.05f);
}

TEST(WheelCollider, SubstepsDoNotChangeWhereACarGoesMuch)
{
    Car plain;
    Car fine;
    for (auto* w : fine.wheels)
        w->configureVehicleSubsteps(5.0f, 5, 1);
    plain.drive(800.0f);
    fine.drive(800.0f);
    step(plain.scene, 100);
    step(fine.scene, 100);
    EXPECT_NEAR(plain.position().z, fine.position().z, 0.3f);
}

TEST(WheelCollider, ASlowCarsSubstepsLeaveTheRestOfTheWorldAlone)
{
    Car plain;
    Car fine;
    for (auto* w : fine.wheels)
        w->configureVehicleSubsteps(5.0f, 5, 1);
    std::vector<Vec3> fell;
    for (Car* car : {&plain, &fine}) {
        SceneObject& ball = car->scene.createObject("Ball");
        ball.transform().setPosition({10, 20, 0});
        ball.addComponent<SphereCollider>().radius = 0.5f;
        ball.addComponent<RigidBody>();
        step(car->scene, 30);
        fell.push_back(ball.transform().position());
    }
    // Compared exactly, not within a tolerance: the two balls start alike, so any extra sub-step
    // applied to one of them would show.
    EXPECT_EQ(fell[0].y, fell[1].y) << "the ball falls as in a world without sub-steps";
}

} // namespace
} // namespace torvel
