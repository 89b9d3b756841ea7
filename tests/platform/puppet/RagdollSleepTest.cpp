// A knocked-out ragdoll at rest sleeps in Bullet, with others moving beside
// it, and wakes when something strikes it or takes hold of it.
#include "PuppetTestWorld.h"

#include "platform/physics/FixedJoint.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/DetailFocus.h"

namespace torvel::testing_puppet {
namespace {

using B = HumanBodyBones;

class RagdollSleepTest : public PuppetTestWorld {
protected:
    // A limp puppet lying still on the ground.
    Character laidDown(const Vec3& at = Vec3(0.0f))
    {
        const Character c = character("Person", at);
        seconds(0.3f);
        c.puppet->Kill();
        return c;
    }

    static int awakeMuscles(const Character& c)
    {
        int awake = 0;
        for (const Muscle& m : c.puppet->muscles())
            awake += m.body->isSleeping() ? 0 : 1;
        return awake;
    }

    // A ball that floats where it is put and is kept moving, as a walker's
    // body is, so Bullet never lets it sleep.
    SceneObject& hoveringBall(const Vec3& at)
    {
        SceneObject& ball = scene.createObject("Hovering");
        ball.transform().setPosition(at);
        ball.addComponent<SphereCollider>().radius = 0.3f;
        ball.addComponent<RigidBody>().useGravity = false;
        return ball;
    }

    void secondsNudging(RigidBody& body, float s)
    {
        for (int i = 0; i < static_cast<int>(s / kStep); ++i) {
            body.setVelocity(Vec3(0.0f, 0.0f, i % 2 ? 0.01f : -0.01f));
            frames(1);
        }
    }
};

TEST_F(RagdollSleepTest, AKnockedOutRagdollOnFlatGroundFallsAsleep)
{
    const Character c = laidDown();
    ASSERT_FALSE(c.puppet->muscles().empty());
    seconds(6.0f);
    EXPECT_EQ(awakeMuscles(c), 0);
}

// Far from the focus a fallen body sleeps half a second after it lies still;
// at the focus's feet it keeps Bullet's two seconds, so a player watching
// sees no difference.
TEST_F(RagdollSleepTest, FarFromTheFocusItSleepsSoonerThanNearIt)
{
    SceneObject& focus = scene.createObject("Focus");
    focus.addComponent<DetailFocus>();
    const Vec3 farAway(DetailFocus::kFarDistance + 20.0f, 0.0f, 0.0f);
    const Character nearOne = laidDown(Vec3(0.0f));
    const Character farOne = laidDown(farAway);
    float farAsleepAt = -1.0f;
    for (float t = 0.0f; t < 6.0f && farAsleepAt < 0.0f; t += kStep) {
        frames(1);
        if (awakeMuscles(farOne) == 0)
            farAsleepAt = t;
    }
    ASSERT_GE(farAsleepAt, 0.0f) << "the far one never slept";
    EXPECT_GT(awakeMuscles(nearOne), 0) << "the near one slept as soon, at " << farAsleepAt << " s";
    seconds(4.0f);
    EXPECT_EQ(awakeMuscles(nearOne), 0);
}

// Whose box overlaps the ragdoll's but who does not touch it keeps it awake
// no longer: in a crowd someone always stands that near.
TEST_F(RagdollSleepTest, ItSleepsBesideAnAwakeBodyThatDoesNotTouchIt)
{
    const Character c = laidDown();
    seconds(2.0f);
    const Transform& chest = muscleOf(c, B::Chest);
    const Vec3 beside = chest.position() + Vec3(0.0f, 0.55f, 0.0f);
    RigidBody& walker = *hoveringBall(beside).getComponent<RigidBody>();
    secondsNudging(walker, 5.0f);
    EXPECT_FALSE(walker.isSleeping());
    EXPECT_EQ(awakeMuscles(c), 0);
}

TEST_F(RagdollSleepTest, ASleepingRagdollWakesWhenStruckAndWhenGrabbed)
{
    struct Case {
        const char* what;
        bool grab;
    };
    const Case cases[] = {{"struck by a thrown ball", false}, {"grabbed", true}};
    float apart = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Character c = laidDown(Vec3(0.0f, 0.0f, apart));
        apart += 10.0f;
        seconds(6.0f);
        ASSERT_EQ(awakeMuscles(c), 0);
        const Vec3 chestBefore = muscleOf(c, B::Chest).position();
        SceneObject& other = scene.createObject("Other");
        other.addComponent<SphereCollider>().radius = 0.2f;
        auto& otherBody = other.addComponent<RigidBody>();
        otherBody.mass = 5.0f;
        if (k.grab) {
            // As the grab does: a joint from the touched part to a hand that
            // pulls away.
            other.transform().setPosition(chestBefore + Vec3(0.0f, 0.3f, 0.0f));
            otherBody.useGravity = false;
            other.addComponent<FixedJoint>().connectedBody = bodyOf(c, B::Chest).ref<RigidBody>();
            frames(1);
            for (int i = 0; i < 15; ++i) {
                otherBody.setVelocity(Vec3(0.0f, 1.0f, 0.0f));
                frames(1);
            }
        } else {
            other.transform().setPosition(chestBefore + Vec3(-2.0f, 0.1f, 0.0f));
            frames(1);
            otherBody.setVelocity(Vec3(12.0f, 0.0f, 0.0f));
            frames(15);
        }
        EXPECT_GT(awakeMuscles(c), 0);
        EXPECT_GT(glm::length(muscleOf(c, B::Chest).position() - chestBefore), 0.05f);
    }
}

} // namespace
} // namespace torvel::testing_puppet
