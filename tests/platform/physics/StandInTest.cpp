// A stand-in is carried as a kinematic body by whoever places it: it leaves
// the ground alone, still meets the other moving bodies as the dynamic body
// it stands in for would, takes a placement as a jump rather than a sweep,
// and falls again once it stands in no more.
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace torvel {
namespace {

using namespace testing_physics;

// Contacts begun, by the other side's name.
class ContactsByName final : public Component {
public:
    std::map<std::string, int> began;

protected:
    void contactBegan(const Contact& c) override { ++began[c.object ? c.object->name() : ""]; }
};

class StandIn : public ::testing::Test {
protected:
    StandIn() { ground(scene); }

    SceneObject& standIn(const std::string& name, const Vec3& at)
    {
        SceneObject& o = ball(scene, name, at);
        o.getComponent<RigidBody>()->setStandIn(true);
        return o;
    }

    Scene scene;
};

TEST_F(StandIn, LeavesTheGroundAloneAndFallsOnceItStandsInNoMore)
{
    SceneObject& body = standIn("Body", {0, 0.45f, 0});
    auto& contacts = body.addComponent<ContactsByName>();
    step(scene, 20);
    EXPECT_FLOAT_EQ(body.transform().position().y, 0.45f) << "moved by the simulation";
    EXPECT_EQ(contacts.began["Ground"], 0);

    body.transform().setPosition({0, 3.0f, 0});
    body.getComponent<RigidBody>()->setStandIn(false);
    step(scene, 60);
    EXPECT_NEAR(body.transform().position().y, 0.5f, 0.05f) << "did not fall onto the ground";
    EXPECT_EQ(contacts.began["Ground"], 1);
}

SceneObject& kinematicBall(Scene& scene, const std::string& name, const Vec3& at)
{
    SceneObject& o = ball(scene, name, at);
    o.getComponent<RigidBody>()->setKinematic(true);
    return o;
}

// Two kinematic bodies pass through each other unseen; a stand-in meeting a
// kinematic one is reported on both sides, and a dynamic one is pushed away.
TEST_F(StandIn, MeetsTheOtherMovingBodies)
{
    auto& bodyContacts = standIn("Body", {0, 2.0f, 0}).addComponent<ContactsByName>();
    auto& fistContacts = kinematicBall(scene, "Fist", {0.6f, 2.0f, 0}).addComponent<ContactsByName>();
    auto& plainContacts = kinematicBall(scene, "Plain", {10.6f, 2.0f, 0}).addComponent<ContactsByName>();
    kinematicBall(scene, "OtherFist", {10.0f, 2.0f, 0});
    SceneObject& crate = ball(scene, "Crate", {20.0f, 0.5f, 0});
    auto& pusherContacts = standIn("Pusher", {20.6f, 0.5f, 0}).addComponent<ContactsByName>();
    step(scene, 10);
    EXPECT_EQ(bodyContacts.began["Fist"], 1);
    EXPECT_EQ(fistContacts.began["Body"], 1);
    EXPECT_EQ(plainContacts.began["OtherFist"], 0);
    EXPECT_EQ(pusherContacts.began["Crate"], 1);
    EXPECT_LT(crate.transform().position().x, 19.9f) << "the crate was not pushed";
}

// The body it stands in for is placed, not swept: a jump of ten metres must
// not leave it with the speed of the jump for what it lands against.
TEST_F(StandIn, TakesAPlacementAsAJump)
{
    SceneObject& body = standIn("Body", {0, 2.0f, 0});
    step(scene, 2);
    body.transform().setPosition({10.0f, 2.0f, 0});
    step(scene, 1);
    EXPECT_FLOAT_EQ(body.transform().position().x, 10.0f);
    EXPECT_LT(glm::length(body.getComponent<RigidBody>()->velocity()), 1e-3f);
}

} // namespace
} // namespace torvel
