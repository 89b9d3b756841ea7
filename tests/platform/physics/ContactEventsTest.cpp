/*
 * Puts a recording component on colliding objects, steps the scene and reads back how often
 * contacts began, stayed and ended. A recorder counts only what happens after it is added, so each
 * test attaches its recorders before the first step. The drop tests compare both sides of one
 * contact, and the last test compares two ways of ending one.
 */
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace torvel {
namespace {

using namespace testing_physics;

class ContactRecorder final : public Component {
public:
    int began = 0;
    int stayed = 0;
    int ended = 0;
    // A length is never negative, so -1 shows that no contact has been recorded yet.
    float firstSpeed = -1.0f;
    Vec3 firstNormal{0.0f};
    std::string other;

protected:
    void contactBegan(const Contact& c) override
    {
        // Only the first contact fills in the details; later ones raise the count without
        // replacing the impact values. A contact may come without points or object, which gives a
        // zero normal or an empty name.
        if (began++ == 0) {
            firstSpeed = glm::length(c.relativeVelocity);
            firstNormal = c.points.empty() ? Vec3(0.0f) : c.points.front().normal;
            other = c.object ? c.object->name() : "";
        }
    }
    void contactStayed(const Contact&) override { ++stayed; }
    void contactEnded(const Contact&) override { ++ended; }
};

class DropHeight : public testing::TestWithParam<float> {};

TEST_P(DropHeight, ContactBeginsOnceWithTheImpactSpeed)
{
    const float height = GetParam();
    Scene scene;
    ground(scene);
    // The ball's radius is 0.5, so its underside falls exactly the given height.
    SceneObject& b = ball(scene, "Ball", {0, height + 0.5f, 0});
    auto& log = b.addComponent<ContactRecorder>();
    auto& groundLog = scene.find("Ground")->addComponent<ContactRecorder>();
    // The fall takes sqrt(2h / g) seconds, about 22 steps for 1 m, and the 20 extra steps leave
    // time for contactStayed to be counted.
    step(scene, static_cast<int>(std::sqrt(2.0f * height / 9.81f) / kStep) + 20);
    EXPECT_EQ(log.began, 1);
    EXPECT_EQ(groundLog.began, 1);
    // The impact speed is sqrt(2gh), about 4.43 m/s from 1 m; five percent allows for the fall
    // being stepped.
    EXPECT_NEAR(log.firstSpeed, std::sqrt(2.0f * 9.81f * height), 0.05f * std::sqrt(2.0f * 9.81f * height));
    EXPECT_NEAR(groundLog.firstSpeed, log.firstSpeed, 1e-4f);
    EXPECT_EQ(log.other, "Ground");
    // Each side's normal points at itself: up for the ball, down for the ground.
    EXPECT_GT(log.firstNormal.y, 0.9f);
    EXPECT_LT(groundLog.firstNormal.y, -0.9f);
    EXPECT_GT(log.stayed, 3);
}

INSTANTIATE_TEST_SUITE_P(Heights, DropHeight, testing::Values(1.0f, 5.0f));

TEST(ContactEvents, EndWhenTheBodyIsLiftedAwayButNotWhenItIsHidden)
{
    Scene scene;
    ground(scene);
    SceneObject& lifted = ball(scene, "Lifted", {0, 0.5f, 0});
    SceneObject& hidden = ball(scene, "Hidden", {3, 0.5f, 0});
    auto& liftedLog = lifted.addComponent<ContactRecorder>();
    auto& hiddenLog = hidden.addComponent<ContactRecorder>();
    step(scene, 10);
    ASSERT_EQ(liftedLog.began, 1);
    ASSERT_EQ(hiddenLog.began, 1);
    lifted.transform().setPosition({0, 5, 0});
    hidden.setActive(false);
    // Two steps are enough to report the end, and too few for the lifted ball to fall back and
    // begin a new contact.
    step(scene, 2);
    EXPECT_EQ(liftedLog.ended, 1);
    EXPECT_EQ(hiddenLog.ended, 0);
}

} // namespace
} // namespace torvel
