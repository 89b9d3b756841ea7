/*
 * Runs VoiceMixer one block at a time on clips with known samples and reads the mixed output back.
 * Output is interleaved stereo: frame n has its left sample at 2n and its right at 2n + 1. Voices
 * are started, updated and stopped by id between blocks, and the next mix shows the effect.
 */
#include "platform/audio/VoiceMixer.h"

#include "AudioTestClips.h"

#include <gtest/gtest.h>

#include <vector>

namespace torvel {
namespace {

std::vector<float> mix(VoiceMixer& mixer, std::size_t frames)
{
    std::vector<float> out(frames * 2, -9.0f);  // mix must overwrite, not add to, what was there
    mixer.mix(out.data(), frames);
    return out;
}

VoiceStart voice(const AudioClipRef& clip, float gain = 1.0f, float pan = 0.0f, bool loop = false)
{
    VoiceStart v;
    v.clip = clip;
    v.gain = gain;
    v.pan = pan;
    v.loop = loop;
    return v;
}

TEST(VoiceMixer, ResamplesAClipToTheOutputRateAndDropsItAtItsEnd)
{
    VoiceMixer mixer(2000);
    mixer.start(1, voice(test::constantClip("c", 0.01, 0.5f, 1000)));  // 10 frames become 20
    const auto out = mix(mixer, 30);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    // Frame 18 is still inside the clip and frame 20 is the first past it; frame 19, on the edge,
    // is left unchecked.
    EXPECT_FLOAT_EQ(out[2 * 18], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 20], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 29 + 1], 0.0f);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(VoiceMixer, ALoopWrapsAndAnOffsetStartsPartWay)
{
    std::vector<float> ramp{0.0f, 0.1f, 0.2f, 0.3f};
    auto clip = std::make_shared<AudioClip>("ramp", 1000, 1, ramp);
    VoiceMixer mixer(1000);
    VoiceStart v = voice(clip, 1.0f, 0.0f, true);
    // At 1000 Hz, 0.002 s is frame 2, so output begins at 0.2, reaches 0.3 and wraps to 0.0.
    v.offset = 0.002;  // two frames in
    mixer.start(1, v);
    const auto out = mix(mixer, 6);
    const std::vector<float> left{out[0], out[2], out[4], out[6], out[8], out[10]};
    const std::vector<float> expected{0.2f, 0.3f, 0.0f, 0.1f, 0.2f, 0.3f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(left[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(mixer.voiceCount(), 1u);
}

struct PanCase {
    float pan;
    float left;
    float right;
};

class VoicePan : public testing::TestWithParam<PanCase> {};

TEST_P(VoicePan, SetsTheLevelOfEachSide)
{
    const auto c = GetParam();
    VoiceMixer mixer(1000);
    mixer.start(1, voice(test::constantClip("c", 1.0, 0.5f), 0.8f, c.pan));
    const auto out = mix(mixer, 4);
    EXPECT_NEAR(out[2], 0.4f * c.left, 1e-6f);
    EXPECT_NEAR(out[3], 0.4f * c.right, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Sides, VoicePan,
                         testing::Values(PanCase{0.0f, 1.0f, 1.0f}, PanCase{1.0f, 0.0f, 1.0f},
                                         PanCase{-1.0f, 1.0f, 0.0f}, PanCase{0.5f, 0.5f, 1.0f}));

TEST(VoiceMixer, ALevelChangeGlidesOverOneBlockAndTheSumIsClipped)
{
    VoiceMixer mixer(1000);
    mixer.start(1, voice(test::constantClip("c", 1.0, 0.5f)));
    mixer.update(1, 0.0f, 0.0f);
    auto out = mix(mixer, 10);
    EXPECT_GT(out[0], 0.4f);  // no click to silence
    // Index 18 is the left sample of frame 9, the last of the block, where the glide must have
    // arrived.
    EXPECT_NEAR(out[18], 0.0f, 1e-6f);

    mixer.update(1, 1.0f, 0.0f);
    // This block finishes the glide back to full gain, so the next sum is 0.5 + 0.9 = 1.4, which
    // is clipped to 1.
    mix(mixer, 10);
    mixer.start(2, voice(test::constantClip("d", 1.0, 0.9f)));
    out = mix(mixer, 10);
    EXPECT_FLOAT_EQ(out[4], 1.0f);
    mixer.stop(1);
    mixer.stop(99);  // unknown ids are fine
    out = mix(mixer, 10);
    EXPECT_FLOAT_EQ(out[4], 0.9f);
}

} // namespace
} // namespace torvel
