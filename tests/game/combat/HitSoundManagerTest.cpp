/*
 * Passes object tags to the hit sound component and checks which clip its audio source played. The
 * fixture runs one frame before each table case; the test then makes a single PlaySound call and
 * compares the whole list of played clips, so an extra sound fails it too. A separate test covers
 * a clip or an audio source that is not there.
 */
#include "game/combat/HitSoundManager.h"

#include "PropTestScene.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

struct Material {
    const char* tag;
    const char* clip;
};

class HitSoundManagerTest : public ::testing::TestWithParam<Material> {
protected:
    void SetUp() override { s.w.frame(); }
    PropTestScene s;
};

TEST_P(HitSoundManagerTest, PlaysTheFirstMaterialNamedInTheTagOnceAtFullVolume)
{
    s.hitSounds->PlaySound(GetParam().tag);
    EXPECT_EQ(playedOn(*s.hitSoundAudio), (std::vector<Played>{{GetParam().clip, 1.0f}}));
}

// The order of the checks decides, not the order within the tag: Pipe_Metal_Rock gives rock and
// Rock_Glass_Fabric gives glass. Case matters, so Window_glass falls back to normal.
INSTANTIATE_TEST_SUITE_P(Tags, HitSoundManagerTest,
                         ::testing::Values(Material{"Window_Glass", "hit_glass"},
                                           Material{"Breakable_Glass", "hit_glass"},
                                           Material{"Wall_Rock", "hit_rock"},
                                           Material{"Sofa_Fabric", "hit_fabric"},
                                           Material{"Car_Metal", "hit_metal"},
                                           Material{"HumanParts", "hit_flesh"},
                                           Material{"Pipe_Metal_Rock", "hit_rock"},
                                           Material{"Rock_Glass_Fabric", "hit_glass"},
                                           Material{"Window_glass", "hit_normal"},
                                           Material{"Untagged", "hit_normal"},
                                           Material{"", "hit_normal"}));

TEST(HitSoundManagerMissingTest, MissingClipOrSourcePlaysNothing)
{
    PropTestScene s;
    // Takes away only the metal clip: the component must stay silent and not fall back to the
    // normal one.
    s.hitSounds->hitSe_Metal.reset();
    s.w.frame();
    s.hitSounds->PlaySound("Car_Metal");
    EXPECT_TRUE(playedOn(*s.hitSoundAudio).empty());

    SceneObject& bare = s.scene.createObject("Bare");
    auto& silent = bare.addComponent<HitSoundManager>();
    // The clip is set, so the source is the only thing this object lacks.
    silent.hitSe_Normal = propClip("hit_normal");
    s.w.frame();
    silent.PlaySound("Untagged");  // no source on its object: nothing to crash on
}

} // namespace
} // namespace torvel::test
