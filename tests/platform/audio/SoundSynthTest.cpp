/*
 * Renders small recipes with SoundSynth and measures the samples instead of comparing them with
 * stored audio. Pitch is read by counting zero crossings, tone colour from the energy at chosen
 * frequencies, and timing from frame counts and samples picked at known moments. The helpers build
 * a sound of one layer with a flat envelope, so a measurement reflects the wave and its pitch
 * alone.
 */
#include "platform/audio/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace torvel {
namespace {

SoundRecipe oneLayer(const SoundLayer& layer, float seconds = 1.0f)
{
    SoundRecipe r;
    r.name = "test";
    r.seconds = seconds;
    r.layers = {layer};
    return r;
}

SoundLayer flat(Wave wave, float fromHz, float toHz)
{
    SoundLayer l;
    l.wave = wave;
    l.pitch = {fromHz, toHz};
    // No attack, decay or release and a hold level of 1, so the envelope leaves the wave as it is.
    l.envelope = {0.0f, 0.0f, 1.0f, 0.0f};
    return l;
}

int risingCrossings(const std::vector<float>& s, std::size_t from, std::size_t to)
{
    int n = 0;
    // Starts at 1 at the earliest because each step also reads the sample before it. A plain wave
    // crosses upward once a cycle, so the count is the number of cycles.
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to; ++i)
        n += s[i - 1] < 0.0f && s[i] >= 0.0f;
    return n;
}

// Energy of the samples at one frequency (a single DFT bin).
double energyAt(const std::vector<float>& s, double hz, int rate)
{
    // Summing against both cosine and sine makes the result independent of the wave's starting
    // phase.
    double re = 0.0, im = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double phase = 2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate;
        re += s[i] * std::cos(phase);
        im += s[i] * std::sin(phase);
    }
    return re * re + im * im;
}

TEST(SoundSynth, ASineHasItsPitchLengthAndPeak)
{
    // Half a second at the default 22050 Hz is 11025 frames, and 440 Hz over that time gives 220
    // cycles. One crossing of slack allows for a cycle cut at either end.
    const AudioClipRef clip = SoundSynth::render(oneLayer(flat(Wave::Sine, 440.0f, 440.0f), 0.5f));
    EXPECT_EQ(clip->frames(), 11025u);
    EXPECT_NEAR(clip->length(), 0.5, 1e-9);
    EXPECT_NEAR(risingCrossings(clip->samples(), 0, clip->frames()), 220, 1);
    const auto loudest = std::max_element(clip->samples().begin(), clip->samples().end(),
                                          [](float a, float b) { return std::abs(a) < std::abs(b); });
    EXPECT_NEAR(std::abs(*loudest), 0.8f, 1e-5f);
}

// The frequency follows 200 * 4^t, so the cycles in a span are the rise in Hz divided by ln 4: 200
// / 1.386 is about 144 for the first half, 400 / 1.386 about 288 for the second.
TEST(SoundSynth, APitchSweepRisesExponentially)
{
    const AudioClipRef clip = SoundSynth::render(oneLayer(flat(Wave::Saw, 200.0f, 800.0f)));
    const std::size_t half = clip->frames() / 2;
    // 200 to 400 Hz in the first half (about 288 cycles), 400 to 800 in the second.
    EXPECT_NEAR(risingCrossings(clip->samples(), 0, half), 144, 4);
    EXPECT_NEAR(risingCrossings(clip->samples(), half, clip->frames()), 288, 4);
}

struct EnvelopeCase {
    float t;
    float seconds;
    float level;
};

class EnvelopeLevels : public testing::TestWithParam<EnvelopeCase> {};

TEST_P(EnvelopeLevels, RiseDecayHoldAndReleaseToSilence)
{
    const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
    const auto c = GetParam();
    EXPECT_NEAR(SoundSynth::envelopeLevel(e, c.t, c.seconds), c.level, 1e-5f);
}

// With attack 0.1, decay 0.2, hold 0.5 and release 0.4, t = 0.2 is halfway down from 1 to 0.5,
// hence 0.75. In a 2 s note the release starts at 1.6, so 1.8 gives half of 0.5. In the 0.06 s
// note, attack and release overlap and multiply: 0.5 * (0.01 / 0.4).
INSTANTIATE_TEST_SUITE_P(Stages, EnvelopeLevels,
                         testing::Values(EnvelopeCase{0.0f, 2.0f, 0.0f}, EnvelopeCase{0.05f, 2.0f, 0.5f},
                                         EnvelopeCase{0.1f, 2.0f, 1.0f}, EnvelopeCase{0.2f, 2.0f, 0.75f},
                                         EnvelopeCase{1.0f, 2.0f, 0.5f}, EnvelopeCase{1.8f, 2.0f, 0.25f},
                                         EnvelopeCase{2.0f, 2.0f, 0.0f},
                                         // a note shorter than its attack still ends at silence
                                         EnvelopeCase{0.05f, 0.06f, 0.5f * 0.025f}, EnvelopeCase{0.06f, 0.06f, 0.0f}));

TEST(SoundSynth, VowelsShapeTheSpectrumOfAVoice)
{
    // A 150 Hz buzz: "i" has its second formant near 2250 Hz, "a" near 1150 Hz.
    auto voiced = [](char vowel) {
        SoundLayer l = flat(Wave::Saw, 150.0f, 150.0f);
        l.vowels = {vowel};
        return SoundSynth::render(oneLayer(l, 0.5f));
    };
    const AudioClipRef a = voiced('a');
    const AudioClipRef i = voiced('i');
    const int rate = a->sampleRate();
    // Both frequencies are multiples of 150 Hz, where the buzz has its harmonics. Dividing one by
    // the other cancels the overall loudness, and comparing the two vowels cancels the saw's own
    // slope.
    const double aRatio = energyAt(a->samples(), 2250, rate) / energyAt(a->samples(), 1200, rate);
    const double iRatio = energyAt(i->samples(), 2250, rate) / energyAt(i->samples(), 1200, rate);
    EXPECT_GT(iRatio, 10.0 * aRatio);
}

TEST(SoundSynth, NoiseIsTheSameOnEveryRun)
{
    const SoundRecipe recipe = oneLayer(flat(Wave::Noise, 8000.0f, 8000.0f), 0.1f);
    // Both renders happen in one process, so the noise must not carry state over from one render
    // to the next.
    EXPECT_EQ(SoundSynth::render(recipe)->samples(), SoundSynth::render(recipe)->samples());
}

TEST(SoundSynth, MusicLastsItsLongestPartAndShorterPartsRepeat)
{
    MusicRecipe music;
    music.name = "loop";
    music.tempo = 120.0f;  // half a second a beat
    MusicPart beat;
    // The pitch stays at zero because the notes supply it.
    beat.instrument = flat(Wave::Square, 0.0f, 0.0f);
    beat.notes = {Note{60, 0.5f}, Note{-1, 0.5f}};
    MusicPart rest;
    rest.instrument = beat.instrument;
    // Four beats at 120 are 2 s, which sets the clip's length; the one-beat part has to play four
    // times to fill it.
    rest.notes = {Note{-1, 4.0f}};
    music.parts = {beat, rest};
    const AudioClipRef clip = SoundSynth::render(music);
    EXPECT_NEAR(clip->length(), 2.0, 1e-3);
    // Sound in the first half of every beat, silence in the second.
    const std::size_t quarter = clip->frames() / 16;
    // A sixteenth of the clip is a quarter of a beat. Each beat starts at 4 quarters times b, and
    // 3 quarters further on is the middle of its rest; the extra 100 frames keep clear of the
    // edges.
    for (int b = 0; b < 4; ++b) {
        const auto sounding = clip->samples().begin() + static_cast<long>(b * 4 * quarter);
        const auto silent = sounding + static_cast<long>(3 * quarter);
        EXPECT_GT(std::abs(*(sounding + 100)), 0.1f) << "beat " << b;
        EXPECT_EQ(*(silent + 100), 0.0f) << "beat " << b;
    }
}

} // namespace
} // namespace torvel
