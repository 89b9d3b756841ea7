/*
 * Drops small tagged boxes onto a ground that carries the component under test, then checks how
 * many dust objects are showing and which clips the ground's audio source played. The constructor
 * builds the ground and runs one frame; a test then calls drop, lets time pass with seconds, and
 * reads puffs and sounds. The table pairs single tags with their results, and the last test checks
 * that a shower of pieces is answered once until a rest has passed.
 */
#include "game/combat/FallGround.h"

#include "game/combat/PropTestScene.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

constexpr float kFallGroundStep = 0.02f;

// A ground box with FallGround and its own audio source, and a dust template.
class FallGroundWorld {
public:
    FallGroundWorld()
    {
        dust = &scene.createObject("Dust");
        dust->setActive(false);
        SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {50, 1, 50};
        audio = &ground.addComponent<AudioSource>();
        // The ground stays inactive while the component is added and its clips and dust are set,
        // so it is switched on only with its fields filled.
        ground.setActive(false);
        fallGround = &ground.addComponent<FallGround>();
        fallGround->hitSeList = {propClip("land_any")};
        fallGround->hitSe_Glass = propClip("land_glass");
        fallGround->hitSe_HumanParts = propClip("land_flesh");
        fallGround->sandEffect = dust->ref();
        ground.setActive(true);
        scene.runFrame(kFallGroundStep);
    }

    void drop(const std::string& tag, const Vec3& at = {0, 0.3f, 0})
    {
        SceneObject& piece = scene.createObject("Piece");
        piece.setTag(tag);
        piece.transform().setPosition(at);
        piece.addComponent<BoxCollider>().size = Vec3(0.1f);
        piece.addComponent<RigidBody>();
    }

    int puffs() const
    {
        int n = 0;
        // The template itself is inactive and so is not counted; a copy counts as long as it keeps
        // the template's name, sits at the root and is active.
        for (SceneObject* o : scene.roots())
            n += o->name() == "Dust" && o->activeSelf() && !o->isRemoved() ? 1 : 0;
        return n;
    }
    std::vector<Played> sounds() const { return playedOn(*audio); }
    void seconds(float s) { scene.runSeconds(s, kFallGroundStep); }

    Scene scene;
    SceneObject* dust = nullptr;
    AudioSource* audio = nullptr;
    FallGround* fallGround = nullptr;
};

struct Landing {
    const char* name;
    const char* tag;
    int puffs;
    const char* clip;  // empty: no sound
};

class FallGroundTest : public ::testing::TestWithParam<Landing> {};

TEST_P(FallGroundTest, ALandingPieceMakesThePuffAndSoundOfItsTag)
{
    FallGroundWorld w;
    w.drop(GetParam().tag);
    w.seconds(0.6f);
    EXPECT_EQ(w.puffs(), GetParam().puffs);
    const std::string clip = GetParam().clip;
    const std::vector<Played> expected = clip.empty() ? std::vector<Played>{} : std::vector<Played>{{clip, 1.0f}};
    EXPECT_EQ(w.sounds(), expected);
}

// Matching is case-sensitive, and a longer word is not glass: Breakable_Glassy gets the general
// clip. The world sets no rock clip, so that row has dust but no sound.
INSTANTIATE_TEST_SUITE_P(Tags, FallGroundTest,
                         ::testing::Values(Landing{"Breakable", "Breakable", 1, "land_any"},
                                           Landing{"LowerCase", "breakable", 0, ""},
                                           Landing{"Glass", "Breakable_Glass", 1, "land_glass"},
                                           Landing{"LongerThanGlass", "Breakable_Glassy", 1, "land_any"},
                                           Landing{"HumanParts", "HumanParts", 1, "land_flesh"},
                                           Landing{"RockWithoutClip", "Breakable_Rock", 1, ""},
                                           Landing{"Untagged", "Untagged", 0, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FallGroundRestTest, AShowerMakesOnePuffAndOneSoundUntilTheRestIsOver)
{
    FallGroundWorld w;
    // Rising heights, from 0.3 to 0.75, make the pieces land one after another, so later landings
    // fall inside the rest.
    for (int i = 0; i < 10; ++i)
        w.drop("HumanParts", {static_cast<float>(i) * 0.3f, 0.3f + static_cast<float>(i) * 0.05f, 0});
    w.seconds(1.5f);
    EXPECT_EQ(w.puffs(), 1);
    EXPECT_EQ(w.sounds().size(), 1u);
    w.seconds(1.0f);  // the rest is over; the dust of the first lasts three seconds
    w.drop("HumanParts", {-2.0f, 0.3f, 0});
    w.seconds(0.6f);
    // This is 3.1 s after the first drop, yet less than three seconds after its landing, so the
    // first dust still counts beside the second.
    EXPECT_EQ(w.puffs(), 2);
    EXPECT_EQ(w.sounds().size(), 2u);
}

} // namespace
} // namespace torvel::test
