/*
 * Renders recipes into sample buffers and wraps each in a clip. Both render overloads size a
 * zeroed buffer, add layers into it with addLayer, then scale it with normalise: an effect adds
 * each layer at most once, a track adds one layer per sounding note. Inside addLayer a sample
 * passes from the oscillator through the optional vowel filter and the low-pass to the envelope.
 * Noise seeds come from the recipe's name and a position, so a recipe draws the same noise on each
 * run.
 */
#include "platform/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace torvel {
namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// At 22050 Hz this is about every 1.5 ms, which spares the frames between the sines and cosines of
// tune.
constexpr std::size_t kFormantUpdateFrames = 32;

struct Formants {
    float hz[3];
};

// First three formants of each vowel, averaged over adult voices; the voice's
// own pitch sets whether it sounds like a man or a woman.
Formants vowelFormants(char vowel)
{
    switch (vowel) {
    case 'a': return {{800.0f, 1150.0f, 2900.0f}};
    case 'e': return {{480.0f, 1720.0f, 2520.0f}};
    case 'i': return {{280.0f, 2250.0f, 2890.0f}};
    case 'o': return {{450.0f, 800.0f, 2830.0f}};
    default: return {{330.0f, 700.0f, 2530.0f}};  // 'u'
    }
}

constexpr float kFormantGain[3] = {1.0f, 0.6f, 0.3f};
constexpr float kFormantBandwidth[3] = {80.0f, 90.0f, 120.0f};

class XorShift {
public:
    // A state of 0 would stay 0 through every shift and xor, so a zero seed is replaced.
    explicit XorShift(std::uint32_t seed) : m_state(seed ? seed : 0x9e3779b9u) {}
    float next()  // -1 to 1
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<float>(m_state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

// Band-pass biquad (constant peak gain), transposed direct form II so the
// coefficients can glide while it runs.
class BandPass {
public:
    void tune(float hz, float bandwidth, float sampleRate)
    {
        // Keeps the centre under half the sample rate. Only coefficients are rewritten below, so
        // m_z1 and m_z2 carry the signal on across a retune.
        hz = std::min(hz, 0.45f * sampleRate);
        const float w0 = kTwoPi * hz / sampleRate;
        const float alpha = std::sin(w0) * bandwidth / (2.0f * hz);
        const float a0 = 1.0f + alpha;
        m_b0 = alpha / a0;
        m_b2 = -alpha / a0;
        m_a1 = -2.0f * std::cos(w0) / a0;
        m_a2 = (1.0f - alpha) / a0;
    }
    float process(float x)
    {
        const float y = m_b0 * x + m_z1;
        m_z1 = -m_a1 * y + m_z2;
        m_z2 = m_b2 * x - m_a2 * y;
        return y;
    }

private:
    float m_b0 = 0.0f, m_b2 = 0.0f, m_a1 = 0.0f, m_a2 = 0.0f;
    float m_z1 = 0.0f, m_z2 = 0.0f;
};

class FormantFilter {
public:
    // Holds a reference, so the vowels must outlive the filter. The bands have zero coefficients
    // and give silence until the first retune, which needs at least one vowel.
    FormantFilter(const std::vector<char>& vowels, float sampleRate) : m_vowels(vowels), m_rate(sampleRate) {}

    void retune(float progress)  // 0 to 1 over the layer
    {
        // Maps progress onto the gaps between vowels. For "aoi" at 0.75 this is 1.5: halfway from
        // the second vowel to the third, with the first band at 365 Hz. At 1 both indices stop at
        // the last vowel.
        const float at = progress * static_cast<float>(m_vowels.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(at), m_vowels.size() - 1);
        const std::size_t j = std::min(i + 1, m_vowels.size() - 1);
        const float blend = at - static_cast<float>(i);
        const Formants a = vowelFormants(m_vowels[i]);
        const Formants b = vowelFormants(m_vowels[j]);
        for (int k = 0; k < 3; ++k)
            m_bands[k].tune(a.hz[k] + (b.hz[k] - a.hz[k]) * blend, kFormantBandwidth[k], m_rate);
    }
    float process(float x)
    {
        float y = 0.0f;
        for (int k = 0; k < 3; ++k)
            y += kFormantGain[k] * m_bands[k].process(x);
        return y;
    }

private:
    const std::vector<char>& m_vowels;
    float m_rate;
    BandPass m_bands[3];
};

class Oscillator {
public:
    Oscillator(const SoundLayer& layer, std::uint32_t seed) : m_layer(layer), m_noise(seed), m_held(m_noise.next()) {}

    float next(float hz, float sampleRate)
    {
        const float step = hz / sampleRate;
        float out = 0.0f;
        switch (m_layer.wave) {
        case Wave::Sine: out = std::sin(kTwoPi * m_phase); break;
        case Wave::Square: out = m_phase < m_layer.duty ? 1.0f : -1.0f; break;
        case Wave::Saw: out = 2.0f * m_phase - 1.0f; break;
        case Wave::Noise: out = m_held; break;
        }
        m_phase += step;
        // Phase counts cycles from 0 to 1. Each wrap draws a new noise value, which is how hz sets
        // the noise rate. floor drops several cycles at once when hz exceeds the sample rate:
        // 20000 at 8000 steps by 2.5.
        if (m_phase >= 1.0f) {
            m_phase -= std::floor(m_phase);
            m_held = m_noise.next();
        }
        return out;
    }

private:
    const SoundLayer& m_layer;
    XorShift m_noise;
    float m_held;
    float m_phase = 0.0f;
};

// FNV-1a rather than std::hash, so a recipe sounds the same with any library.
std::uint32_t seedFor(const std::string& name, std::size_t index)
{
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name)
        h = (h ^ c) * 16777619u;
    // Mixing in the index gives the layers of one recipe different noise; two equal noise layers
    // would otherwise just add up to a louder one.
    return h ^ static_cast<std::uint32_t>(index * 2654435761u);
}

// Adds one layer, `seconds` long from frame `start`, into out; frequency is
// swept from `fromHz` to `toHz`. Frames past the end of out are cut.
void addLayer(const SoundLayer& layer, float fromHz, float toHz, float seconds, std::size_t start, float sampleRate,
              std::uint32_t seed, std::vector<float>& out)
{
    Oscillator osc(layer, seed);
    FormantFilter formants(layer.vowels, sampleRate);
    const bool voiced = !layer.vowels.empty();
    const bool sweeps = fromHz != toHz;  // notes hold one pitch; pow per sample is most of their cost
    // Share of the gap to the input closed per sample: 1000 Hz at 22050 gives about 0.25, while 1
    // copies the input and so turns the filter off.
    const float lowpass = layer.lowpass > 0.0f ? 1.0f - std::exp(-kTwoPi * layer.lowpass / sampleRate) : 1.0f;
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    float smoothed = 0.0f;
    for (std::size_t f = 0; f < frames && start + f < out.size(); ++f) {
        const float t = static_cast<float>(f) / sampleRate;
        const float progress = t / seconds;
        if (voiced && f % kFormantUpdateFrames == 0)
            formants.retune(progress);
        // Equal times give equal ratios: 440 to 880 is at about 622 Hz halfway.
        float hz = sweeps ? fromHz * std::pow(toHz / fromHz, progress) : fromHz;
        if (layer.vibratoDepth > 0.0f)
            hz *= std::exp2(layer.vibratoDepth * std::sin(kTwoPi * layer.vibratoRate * t) / 12.0f);
        float x = osc.next(hz, sampleRate);
        if (voiced)
            x = formants.process(x);
        smoothed += lowpass * (x - smoothed);
        out[start + f] += layer.gain * SoundSynth::envelopeLevel(layer.envelope, t, seconds) * smoothed;
    }
}

void normalise(std::vector<float>& samples, float peak)
{
    float loudest = 0.0f;
    for (float s : samples)
        loudest = std::max(loudest, std::abs(s));
    // Silence is left alone, as the division below would be by zero. Otherwise quiet clips are
    // raised as well as loud ones lowered: 0.4 with a peak of 0.8 is doubled.
    if (loudest <= 0.0f)
        return;
    const float scale = peak / loudest;
    for (float& s : samples)
        s *= scale;
}

std::size_t toFrames(double seconds, int sampleRate)
{
    // Rounds because 0.7f is stored slightly low: times 22050 it is 15434.9997, and truncating
    // would lose a frame.
    return static_cast<std::size_t>(std::llround(seconds * sampleRate));
}

float partBeats(const MusicPart& part)
{
    float beats = 0.0f;
    for (const Note& n : part.notes)
        beats += n.beats;
    return beats;
}

} // namespace

float SoundSynth::envelopeLevel(const Envelope& e, float t, float seconds)
{
    float level = e.sustain;
    // With attack or decay 0 the matching branch is not taken, so neither division is by zero.
    // With the default envelope, t = 0.03 falls in the decay: 1 - 0.3 * 0.025 / 0.05 = 0.85.
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
    // The release scales whatever stage it meets, so a note shorter than its
    // attack still ends at silence instead of clicking off.
    const float release = e.release > 0.0f ? std::clamp((seconds - t) / e.release, 0.0f, 1.0f) : 1.0f;
    return level * release;
}

// MIDI note 69 is A4 at 440 Hz and 12 notes make an octave, so 60 gives about 261.6 Hz.
float SoundSynth::noteHz(int midi) { return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f); }

AudioClipRef SoundSynth::render(const SoundRecipe& recipe)
{
    const auto rate = static_cast<float>(recipe.sampleRate);
    std::vector<float> samples(toFrames(recipe.seconds, recipe.sampleRate), 0.0f);
    for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
        const SoundLayer& layer = recipe.layers[i];
        const float rest = recipe.seconds - layer.delay;
        const float seconds = layer.seconds > 0.0f ? std::min(layer.seconds, rest) : rest;
        // A layer whose delay reaches the end of the sound has no time left; skipping it also
        // keeps addLayer from dividing by zero seconds.
        if (seconds <= 0.0f)
            continue;
        addLayer(layer, layer.pitch.from, layer.pitch.to, seconds, toFrames(layer.delay, recipe.sampleRate), rate,
                 seedFor(recipe.name, i), samples);
    }
    normalise(samples, recipe.peak);
    return std::make_shared<AudioClip>(recipe.name, recipe.sampleRate, 1, std::move(samples));
}

AudioClipRef SoundSynth::render(const MusicRecipe& recipe)
{
    const auto rate = static_cast<float>(recipe.sampleRate);
    const double beatSeconds = 60.0 / recipe.tempo;
    float totalBeats = 0.0f;
    for (const MusicPart& part : recipe.parts)
        totalBeats = std::max(totalBeats, partBeats(part));
    std::vector<float> samples(toFrames(totalBeats * beatSeconds, recipe.sampleRate), 0.0f);
    for (std::size_t p = 0; p < recipe.parts.size(); ++p) {
        const MusicPart& part = recipe.parts[p];
        SoundLayer instrument = part.instrument;
        instrument.gain *= part.gain;
        std::size_t noteIndex = 0;
        // Shorter parts start over through the modulo: 4 beats against a longest part of 8 play
        // twice. This needs a non-empty note list and beats above 0, or the loop would not end;
        // SoundRecipeReader ensures both.
        for (double beat = 0.0; beat < totalBeats; ++noteIndex) {
            const Note& note = part.notes[noteIndex % part.notes.size()];
            if (note.midi >= 0) {
                const float hz = noteHz(note.midi);
                // The start comes from the running beat total rather than from summed frame
                // counts, so rounding to frames does not build up over a long track. noteIndex
                // keeps counting through repeats, which gives a repeated noise note a fresh seed.
                addLayer(instrument, hz, hz, static_cast<float>(note.beats * beatSeconds),
                         toFrames(beat * beatSeconds, recipe.sampleRate), rate,
                         seedFor(recipe.name, p * 4096 + noteIndex), samples);
            }
            beat += note.beats;
        }
    }
    normalise(samples, recipe.peak);
    return std::make_shared<AudioClip>(recipe.name, recipe.sampleRate, 1, std::move(samples));
}

} // namespace torvel
