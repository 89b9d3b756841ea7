/*
 * Checks how knock-outs and quiet time move the blood level up and down, and how that level picks
 * the decal texture on the player's meshes. The fixture gives the manager two renderers and four
 * textures, clean first, so the levels run from 0 to 3. Tests report knock-outs directly and then
 * advance the scene, because the textures are looked at only after a frame.
 */
#include "game/combat/BloodDecalManager.h"

#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

constexpr float kCoarseFrame = 0.1f;  // the clock counts whole seconds; a coarse frame keeps long runs short

class BloodDecalManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& player = w.scene.createObject("Player");
        for (const char* part : {"Torso", "Legs"}) {
            auto& r = w.scene.createObject(part, &player).addComponent<MeshRenderer>();
            // A texture that is not in texBlood, so a test can tell whether the manager has
            // written to the slot.
            r.material.setTexture(BloodDecalManager::kDecalSlot, "designer_default");
            bodies.push_back(&r);
        }
        SceneObject& decals = w.scene.createObject("BloodDecals", &player);
        // Inactive until textures and renderers are filled in, so the manager does not start with
        // empty lists.
        decals.setActive(false);
        mgr = &decals.addComponent<BloodDecalManager>();
        mgr->texBlood = {"clean", "blood1", "blood2", "blood3"};
        for (MeshRenderer* r : bodies)
            mgr->renderers.push_back(r->ref<MeshRenderer>());
        decals.setActive(true);
        w.frame(kCoarseFrame);
    }

    void knockOuts(int count)
    {
        for (int i = 0; i < count; ++i)
            mgr->IncreaseConsecutiveKoCount();
    }
    void seconds(float s) { w.scene.runSeconds(s, kCoarseFrame); }

    TestWorld w;
    std::vector<MeshRenderer*> bodies;
    BloodDecalManager* mgr = nullptr;
};

TEST_F(BloodDecalManagerTest, EveryThirdKnockOutIsOneStepBloodierUpToTheLastTexture)
{
    struct Step {
        int knockOuts;
        int level;
    };
    int dealt = 0;
    // The knockOuts here are running totals, so only the difference from the last step is dealt:
    // from 6 to 9 that is three more. At 30 a plain division by three would give 10, but the level
    // stays at 3, the last index of texBlood.
    for (const Step& s : {Step{1, 0}, Step{2, 0}, Step{3, 1}, Step{5, 1}, Step{6, 2}, Step{9, 3}, Step{30, 3}}) {
        knockOuts(s.knockOuts - dealt);
        dealt = s.knockOuts;
        EXPECT_EQ(mgr->bloodLevel, s.level) << "after " << s.knockOuts << " knock-outs";
    }
}

TEST_F(BloodDecalManagerTest, EveryBodyMeshWearsTheLevelsTexture)
{
    w.frame(kCoarseFrame);
    for (MeshRenderer* r : bodies)
        EXPECT_EQ(r->material.texture(BloodDecalManager::kDecalSlot), "clean");
    knockOuts(6);
    w.frame(kCoarseFrame);
    for (MeshRenderer* r : bodies)
        EXPECT_EQ(r->material.texture(BloodDecalManager::kDecalSlot), "blood2");
}

TEST_F(BloodDecalManagerTest, WithoutTexturesTheBodyIsLeftAlone)
{
    mgr->texBlood.clear();
    // The frame in SetUp may already have painted the meshes, so the default is put back before
    // checking that nothing overwrites it.
    for (MeshRenderer* r : bodies)
        r->material.setTexture(BloodDecalManager::kDecalSlot, "designer_default");
    knockOuts(3);
    w.frame(kCoarseFrame);
    EXPECT_EQ(mgr->bloodLevel, 0);
    for (MeshRenderer* r : bodies)
        EXPECT_EQ(r->material.texture(BloodDecalManager::kDecalSlot), "designer_default");
}

// The two checks at 29 and 31 seconds stand either side of the limit, leaving a second of room for
// coarse frames and whole-second counting.
TEST_F(BloodDecalManagerTest, CleansOneStepAfterThirtySecondsWithoutAKnockOut)
{
    knockOuts(3);
    seconds(29.0f);
    EXPECT_EQ(mgr->bloodLevel, 1);
    seconds(2.0f);
    EXPECT_EQ(mgr->bloodLevel, 0) << "31 s after knock-out 3";
}

// The level is a state of its own, not the count divided by three: after cleaning to 0, the 9th
// knock-out raises it by one step to 1, not to 3. The count itself survives the cleaning, or two
// more knock-outs after the 7th would not complete a group of three.
TEST_F(BloodDecalManagerTest, KnockOutRestartsTheClockButNotTheCount)
{
    knockOuts(6);
    seconds(20.0f);
    knockOuts(1);  // the 7th: no step, but the clock starts again
    seconds(20.0f);
    EXPECT_EQ(mgr->bloodLevel, 2) << "40 s after the step, 20 s after the last knock-out";
    seconds(11.0f);
    EXPECT_EQ(mgr->bloodLevel, 1);
    seconds(30.0f);
    EXPECT_EQ(mgr->bloodLevel, 0) << "one more step each further 30 s";
    seconds(60.0f);
    EXPECT_EQ(mgr->bloodLevel, 0) << "never below clean";
    knockOuts(2);
    EXPECT_EQ(mgr->bloodLevel, 1) << "the 9th knock-out";
}

} // namespace
} // namespace torvel::test
