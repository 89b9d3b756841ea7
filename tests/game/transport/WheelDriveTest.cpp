/*
 * Checks how the stick, the brake button and getting out of the car turn into motor torque,
 * steering angle and brake torque on the wheels. The fixture first walks the player to the door
 * and gets in, since the tests start from a ridden car. Each test then sets the input, runs frames
 * and reads the wheel colliders, with wheel 0 standing for the front and wheel 2 for the rear.
 */
#include "game/transport/WheelDrive.h"

#include "CarTestScene.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

struct WheelInputs {
    float motor;
    float steer;
    float brake;
};

WheelInputs inputsOf(const WheelCollider& w) { return {w.motorTorque, w.steerAngle, w.brakeTorque}; }

class WheelDriveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        car.walkToDoor();
        car.tap(touch::kGetInBtn);
        // A fatal failure in SetUp skips the test body, so no test runs its checks on a car nobody
        // is riding.
        ASSERT_TRUE(car.ride->nowRiding);
    }
    WheelInputs front() const { return inputsOf(*car.wheels[0]); }
    WheelInputs rear() const { return inputsOf(*car.wheels[2]); }

    CarTestScene car;
};

TEST_F(WheelDriveTest, EachDriveTypeDrivesItsWheelsAndOnlyFrontWheelsSteer)
{
    struct Case {
        WheelDrive::DriveType type;
        float frontMotor;
        float rearMotor;
    };
    for (const Case c : {Case{WheelDrive::DriveType::RearWheelDrive, 0.0f, 240.0f},
                         Case{WheelDrive::DriveType::FrontWheelDrive, 240.0f, 0.0f},
                         Case{WheelDrive::DriveType::AllWheelDrive, 240.0f, 240.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // A wheel that the drive type leaves alone could still hold the 240 of the case before, so
        // all torques are cleared first.
        for (WheelCollider* w : car.wheels)
            w->motorTorque = 0.0f;
        car.drive->driveType = c.type;
        // Full stick gives a torque of 300 and a steering angle of 30, so 0.8 forward makes 240
        // and 0.6 sideways makes 18.
        car.stick({0.6f, 0.8f});
        car.frames(1);
        EXPECT_FLOAT_EQ(front().motor, c.frontMotor);
        EXPECT_FLOAT_EQ(rear().motor, c.rearMotor);
        EXPECT_FLOAT_EQ(front().steer, 18.0f);
        EXPECT_FLOAT_EQ(rear().steer, 0.0f);
    }
}

TEST_F(WheelDriveTest, BackOnTheStickIsReverseAndTheBrakeHoldsTheRearWheels)
{
    car.stick({0.0f, -1.0f});
    car.frames(1);
    EXPECT_FLOAT_EQ(rear().motor, -300.0f);
    EXPECT_FLOAT_EQ(rear().brake, 0.0f) << "reverse is not braking";

    car.input->press(std::string(touch::kBrakeBtn));
    car.frames(1);
    EXPECT_FLOAT_EQ(rear().brake, 30000.0f);
    EXPECT_FLOAT_EQ(front().brake, 0.0f);
}

TEST_F(WheelDriveTest, WheelAtTheAxleLineIsDrivenByFrontAndAllWheelDriveOnly)
{
    // Left at the car's own origin, the wheel is neither ahead of the axle line nor behind it.
    SceneObject& middle = car.scene.createObject("MiddleWheel", car.car);
    WheelCollider& wheel = middle.addComponent<WheelCollider>();
    // This second drive sits on the wheel's own object and so handles that one wheel, apart from
    // the car's drive.
    WheelDrive& own = middle.addComponent<WheelDrive>();
    own.rideVehicleTrigger = car.ride->ref<RideVehicleTrigger>();
    car.stick({0.0f, 1.0f});
    car.frames(1);
    ASSERT_EQ(own.wheels().size(), 1u);
    EXPECT_FLOAT_EQ(wheel.motorTorque, 0.0f) << "rear wheel drive leaves it";
    car.stick({1.0f, 0.0f});
    car.frames(1);
    EXPECT_FLOAT_EQ(wheel.steerAngle, 0.0f) << "not a front wheel";
    car.stick({0.0f, 1.0f});
    own.driveType = WheelDrive::DriveType::FrontWheelDrive;
    car.frames(1);
    EXPECT_FLOAT_EQ(wheel.motorTorque, 300.0f);
}

TEST_F(WheelDriveTest, GettingOutWithTheStickPushedParksTheCar)
{
    // The stick is never released in this test, so the zero torques after getting out cannot come
    // from missing input.
    car.stick({0.0f, 1.0f});
    car.seconds(6.0f);
    ASSERT_GT(car.carSpeed(), 4.0f);

    car.tap(touch::kGetOffBtn);
    for (const WheelCollider* w : car.wheels) {
        EXPECT_FLOAT_EQ(w->motorTorque, 0.0f);
        EXPECT_FLOAT_EQ(w->steerAngle, 0.0f);
    }
    EXPECT_FLOAT_EQ(rear().brake, 30000.0f);
    EXPECT_FLOAT_EQ(front().brake, 0.0f) << "a front brake tips a fast car over";
    const Vec3 leftAt = car.car->transform().position();
    car.seconds(4.0f);
    EXPECT_LT(car.carSpeed(), 0.1f);
    // An up.y of 0.9 allows a tilt of about 26 degrees.
    EXPECT_GT(car.car->transform().up().y, 0.9f) << "still on its wheels";
    EXPECT_LT(glm::length(car.car->transform().position() - leftAt), 10.0f) << "stops within a few metres";
}

} // namespace
} // namespace torvel::test
