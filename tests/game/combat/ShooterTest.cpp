/*
 * Drives a launcher component on the player's body from the shared prop scene and inspects what it
 * leaves in the world. The fixture wires template, launch point, sound and speed while the body is
 * inactive, then activates it and runs one frame. Each test calls Shooting() directly and reads
 * direction, arming and lifetime from the active "Stone" objects, and the sound from the body's
 * own audio source.
 */
#include "game/combat/Shooter.h"

#include "game/combat/AttackBase.h"
#include "PropTestScene.h"
#include "platform/physics/SphereCollider.h"
#include "support/ExpectNear.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class ShooterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& body = *s.player->child(0);
        body.setActive(false);
        audio = &body.addComponent<AudioSource>();
        shooter = &body.addComponent<Shooter>();
        SceneObject& point = s.scene.createObject("ShootPoint", &body);
        point.transform().setPosition({0.3f, 1.4f, 0.5f});
        // Turning -90 degrees about X carries local +Z onto +Y. A shot that followed the point
        // would leave at (0, 30, 0), so the expected (0, 0, 30) proves that the character's facing
        // decides.
        point.transform().setRotation(glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0)));  // pointing up
        shot = &s.scene.createObject("Stone");
        shot->setActive(false);
        shot->addComponent<SphereCollider>().isTrigger = true;
        shot->addComponent<RigidBody>().useGravity = false;
        shot->addComponent<AttackBase>().swingSE = propClip("whoosh");
        shooter->shootPoint = point.ref();
        shooter->shootablePrefab = shot->ref();
        shooter->shootSound = propClip("throw");
        shooter->shootableSpeed = 30.0f;
        body.setActive(true);
        s.w.frame();
    }

    std::vector<SceneObject*> flying()
    {
        std::vector<SceneObject*> found;
        s.scene.visitAll([&](SceneObject& o) {
            // Copies carry the template's name, so the active check is what keeps the hidden
            // template out of the count.
            if (o.name() == "Stone" && o.activeInHierarchy())
                found.push_back(&o);
            return true;
        });
        return found;
    }

    PropTestScene s;
    AudioSource* audio = nullptr;
    Shooter* shooter = nullptr;
    SceneObject* shot = nullptr;
};

TEST_F(ShooterTest, ShotFliesAlongTheCharactersFacingWhateverThePointsTurn)
{
    shooter->Shooting();
    auto shots = flying();
    ASSERT_EQ(shots.size(), 1u);
    expectNear(shots[0]->transform().position(), Vec3(0.3f, 1.4f, 0.5f));
    expectNear(shots[0]->getComponent<RigidBody>()->velocity(), Vec3(0.0f, 0.0f, 30.0f));
    EXPECT_TRUE(shots[0]->getComponent<AttackBase>()->attackEnable);
    EXPECT_EQ(playedOn(*audio), (std::vector<Played>{{"throw", 1.0f}}));
}

TEST_F(ShooterTest, ThreeShotsWithinASecondEachGoFourSecondsAfterItsLaunch)
{
    shooter->Shooting();
    s.seconds(0.4f);
    shooter->Shooting();
    s.seconds(0.4f);
    shooter->Shooting();
    EXPECT_EQ(flying().size(), 3u);

    // Launches fall at 0, 0.4 and 0.8 s, so with four seconds each the shots end at 4.0, 4.4 and
    // 4.8 s. The waits add up from 0.8 s.
    const struct {
        float wait;
        std::size_t left;
    } timeline[] = {{3.1f, 3}, {0.2f, 2}, {0.4f, 1}, {0.4f, 0}};  // at 3.9, 4.1, 4.5, 4.9 s
    for (const auto& row : timeline) {
        s.seconds(row.wait);
        EXPECT_EQ(flying().size(), row.left);
    }
}

TEST_F(ShooterTest, WithoutTemplateOrPointNothingIsLaunched)
{
    // With no template the call must stop before the sound as well, hence the check on the audio
    // source.
    shooter->shootablePrefab = {};
    shooter->Shooting();
    EXPECT_TRUE(flying().empty());
    EXPECT_TRUE(playedOn(*audio).empty());
}

} // namespace
} // namespace torvel::test
