/*
 * Drives CharacterThirdPerson through a small physics scene and judges it by how its body moves
 * and turns. CharacterWorld builds the ground and the character and lets it settle; a test then
 * sets a script that writes the input state on each tick, runs the scene for a while and measures
 * the transform.
 */
#include "platform/character/CharacterInputBase.h"
#include "platform/character/CharacterThirdPerson.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <functional>

namespace torvel {
namespace {

using test::kFrame;

// Input whose state a test writes directly.
class ScriptedCharacterInput final : public CharacterInputBase {
public:
    std::function<void(CharacterState&, float time)> script;

protected:
    void tick() override
    {
        // Cleared on each tick so that a move or jump lasts only while the script asks for it;
        // without a script the input is idle.
        state = {};
        if (script)
            script(state, scene().clock().time());
    }
};

// Member order matters: body and input are initialised from the members above them, so scene must
// come first.
struct CharacterWorld {
    Scene scene;
    SceneObject& body = scene.createObject("Body");
    ScriptedCharacterInput& input = body.addComponent<ScriptedCharacterInput>();
    CharacterThirdPerson* character = nullptr;

    CharacterWorld()
    {
        SceneObject& ground = scene.createObject("Ground");
        // The box is 1 high and centred at -0.5, which puts its top at y = 0. The capsule's centre
        // at half its height puts the feet at the body's origin, so a standing character reads
        // about 0.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {100, 1, 100};
        body.transform().setPosition({0, 0.02f, 0});
        auto& capsule = body.addComponent<CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        body.addComponent<RigidBody>().mass = 60.0f;
        character = &body.addComponent<CharacterThirdPerson>();
        scene.runSeconds(0.5f, kFrame);  // settle on the ground
    }
    Vec3 position() const { return body.transform().position(); }
};

TEST(CharacterThirdPerson, RunsAtItsSpeedAndWalksAtHalf)
{
    for (float factor : {1.0f, 0.5f}) {
        CharacterWorld w;
        ASSERT_TRUE(w.character->isGrounded());
        w.input.script = [factor](CharacterState& s, float) { s.move = Vec3(0, 0, factor); };
        const Vec3 start = w.position();
        w.scene.runSeconds(2.0f, kFrame);
        const float travelled = w.position().z - start.z;
        // Distance is time times speed; the wide tolerance leaves room for getting up to speed
        // from rest.
        const float expected = 2.0f * w.character->runSpeed * factor;
        EXPECT_NEAR(travelled, expected, 0.25f * expected) << "factor " << factor;
        EXPECT_NEAR(w.position().y, 0.0f, 0.1f);
        EXPECT_NEAR(w.character->forwardAmount(), factor, 0.05f);
    }
}

TEST(CharacterThirdPerson, TurnsTowardItsMoveAndKeepsFacingWhenStopped)
{
    CharacterWorld w;
    w.input.script = [](CharacterState& s, float time) {
        // Settling has already used 0.5 s of the clock, so the move lasts through the first second
        // run below and is absent for the whole of the next.
        if (time < 1.5f)
            s.move = Vec3(1, 0, 0);
    };
    w.scene.runSeconds(1.0f, kFrame);
    EXPECT_GT(glm::dot(w.body.transform().forward(), Vec3(1, 0, 0)), 0.99f);
    w.scene.runSeconds(1.0f, kFrame);
    EXPECT_GT(glm::dot(w.body.transform().forward(), Vec3(1, 0, 0)), 0.99f);
    EXPECT_NEAR(glm::dot(w.body.transform().up(), Vec3(0, 1, 0)), 1.0f, 1e-3f);
}

TEST(CharacterThirdPerson, JumpsOnlyFromTheGround)
{
    CharacterWorld w;
    float highest = 0.0f;
    // Jump is asked for on every frame: a second jump in the air must not add height.
    w.input.script = [](CharacterState& s, float) { s.jump = true; };
    for (int i = 0; i < 20; ++i) {
        w.scene.runFrame(kFrame);
        highest = std::max(highest, w.position().y);
    }
    // The height of a free throw, v * v / 2g, with jumpPower taken as the take-off speed. A second
    // push in the air would break the upper bound.
    const float single = w.character->jumpPower * w.character->jumpPower / (2.0f * 9.81f);
    EXPECT_GT(highest, 0.6f * single);
    EXPECT_LT(highest, 1.2f * single);
}

} // namespace
} // namespace torvel
