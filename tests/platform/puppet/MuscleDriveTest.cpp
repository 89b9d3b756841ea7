/*
 * Checks the velocity arithmetic of the muscle drive without a scene or physics world. The pin
 * tests ask for a linear velocity, and the first feeds it through one hand-written step; the
 * muscle test does the same with an angular velocity. The last test measures the rotation vector
 * between two orientations. Step length and gravity are arguments, so the step a test integrates
 * must match the one it gave to the drive.
 */
#include "platform/puppet/MuscleDrive.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

constexpr float kDt = 0.02f;
const Vec3 kGravity(0.0f, -9.81f, 0.0f);

// One step the way the physics integrates it: gravity into the velocity, then
// the velocity into the position.
Vec3 stepped(const Vec3& position, const Vec3& velocity) { return position + (velocity + kGravity * kDt) * kDt; }

TEST(MuscleDriveTest, FullPinArrivesAtTheTargetInOneStepDespiteGravity)
{
    const Vec3 from(0, 1, 0);
    const Vec3 target(0.1f, 1.2f, -0.05f);
    // The start velocity must be cancelled entirely: 0.2 m up in 0.02 s needs 10 m/s, plus 0.1962
    // m/s to offset one step of gravity, so v.y is 10.1962.
    const Vec3 v = MuscleDrive::pinVelocity(from, Vec3(3, -2, 0), target, kGravity, 1.0f, kDt);
    const Vec3 arrived = stepped(from, v);
    EXPECT_NEAR(glm::length(arrived - target), 0.0f, 1e-5f);
}

TEST(MuscleDriveTest, WeightBlendsBetweenUntouchedAndPinned)
{
    const Vec3 from(0, 1, 0);
    const Vec3 target(0, 1.1f, 0);
    const Vec3 start(1, 0, 0);
    EXPECT_EQ(MuscleDrive::pinVelocity(from, start, target, kGravity, 0.0f, kDt), start);
    const Vec3 full = MuscleDrive::pinVelocity(from, start, target, kGravity, 1.0f, kDt);
    const Vec3 half = MuscleDrive::pinVelocity(from, start, target, kGravity, 0.5f, kDt);
    // full is (0, 5.1962, 0), so half should be (0.5, 2.5981, 0).
    EXPECT_NEAR(glm::length(half - (start + full) * 0.5f), 0.0f, 1e-4f);
}

TEST(MuscleDriveTest, AFarTargetIsApproachedAtAtMostTheMaximumSpeed)
{
    // 500 m in one step would take 25000 m/s. Gravity is zero so that the result's length is the
    // cap alone.
    const Vec3 v = MuscleDrive::pinVelocity(Vec3(0.0f), Vec3(0.0f), Vec3(500, 0, 0), Vec3(0.0f), 1.0f, kDt);
    EXPECT_NEAR(glm::length(v), MuscleDrive::kMaxPinSpeed, 1e-3f);
}

TEST(MuscleDriveTest, FullMuscleTurnsOntoTheTargetRotationInOneStep)
{
    const Quat from = quatFromEulerDegrees({10, -20, 5});
    const Quat target = quatFromEulerDegrees({-10, 15, 0});  // within one step's reach
    const Vec3 w = MuscleDrive::muscleAngularVelocity(from, Vec3(2, 0, 0), target, 1.0f, kDt);
    // A constant angular velocity ω over dt turns by the rotation vector ω·dt.
    const Vec3 turn = w * kDt;
    const Quat arrived = glm::angleAxis(glm::length(turn), glm::normalize(turn)) * from;
    // q and -q are the same rotation, hence the absolute value of the dot product.
    EXPECT_GT(std::abs(glm::dot(arrived, target)), 0.99999f);
}

TEST(MuscleDriveTest, RotationVectorTakesTheShortWayRound)
{
    struct Case {
        Vec3 fromDegrees;
        Vec3 toDegrees;
        float expectedDegrees;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0.0f},
        {{0, 0, 0}, {90, 0, 0}, 90.0f},
        {{0, 170, 0}, {0, -170, 0}, 20.0f},  // across ±180, not 340 the long way
        {{0, 0, 0}, {0, 0, -135}, 135.0f},
    };
    for (const Case& c : cases) {
        const Vec3 r = MuscleDrive::rotationVector(quatFromEulerDegrees(c.fromDegrees), quatFromEulerDegrees(c.toDegrees));
        EXPECT_NEAR(glm::degrees(glm::length(r)), c.expectedDegrees, 0.01f) << c.toDegrees.x << " " << c.toDegrees.y;
    }
}

} // namespace
} // namespace torvel
