/*
 * Keeps one voice per id, each with its own read position and a current and a target level for
 * each side. start creates or replaces a voice, while update moves only its targets and ignores an
 * unknown id. mix zeroes the block, lets mixVoice add each voice while gliding it to its targets,
 * erases the finished ones and clamps the sum once at the end.
 */
#include "platform/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

float sampleAt(const AudioClip& clip, std::size_t frame, int channel, bool loop)
{
    const std::size_t frames = clip.frames();
    if (frame >= frames) {
        if (!loop)
            return 0.0f;
        // interpolated also asks for frame + 1, so at the end of a loop this wraps to frame 0 and
        // the seam is blended; a one-time clip blends its last frame into the 0 returned above.
        frame %= frames;
    }
    const int source = std::min(channel, clip.channels() - 1);  // mono feeds both sides
    return clip.samples()[frame * static_cast<std::size_t>(clip.channels()) + static_cast<std::size_t>(source)];
}

float interpolated(const AudioClip& clip, double position, int channel, bool loop)
{
    const auto frame = static_cast<std::size_t>(position);
    const auto frac = static_cast<float>(position - static_cast<double>(frame));
    const float a = sampleAt(clip, frame, channel, loop);
    const float b = sampleAt(clip, frame + 1, channel, loop);
    return a + (b - a) * frac;
}

} // namespace

void VoiceMixer::start(VoiceId id, const VoiceStart& start)
{
    if (!start.clip || start.clip->frames() == 0)
        return;
    Voice voice;
    voice.clip = start.clip;
    voice.loop = start.loop;
    // A 22050 Hz clip on a 44100 Hz output advances 0.5 clip frames per output frame, which keeps
    // its pitch.
    voice.step = static_cast<double>(start.clip->sampleRate()) / m_outputRate;
    voice.position = std::max(0.0, start.offset) * start.clip->sampleRate();
    if (voice.loop)
        voice.position = std::fmod(voice.position, static_cast<double>(start.clip->frames()));
    setLevels(voice, start.gain, start.pan);
    // A new voice begins at its target level; left at the defaults it would glide there from full
    // level during its first block.
    voice.left = voice.targetLeft;
    voice.right = voice.targetRight;
    m_voices[id] = std::move(voice);
}

void VoiceMixer::update(VoiceId id, float gain, float pan)
{
    if (auto it = m_voices.find(id); it != m_voices.end())
        setLevels(it->second, gain, pan);
}

void VoiceMixer::setLevels(Voice& voice, float gain, float pan)
{
    // Balance law: the centre keeps both sides at full level, so a flat source
    // is as loud as its clip; a hard pan silences the far side.
    const float p = std::clamp(pan, -1.0f, 1.0f);
    // With pan 0.5 the left side gets half the gain and the right side all of it.
    voice.targetLeft = gain * std::min(1.0f, 1.0f - p);
    voice.targetRight = gain * std::min(1.0f, 1.0f + p);
}

void VoiceMixer::mix(float* out, std::size_t frames)
{
    std::fill(out, out + frames * 2, 0.0f);
    for (auto it = m_voices.begin(); it != m_voices.end();)
        it = mixVoice(it->second, out, frames) ? std::next(it) : m_voices.erase(it);
    for (std::size_t i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

bool VoiceMixer::mixVoice(Voice& voice, float* out, std::size_t frames)
{
    const AudioClip& clip = *voice.clip;
    const auto length = static_cast<double>(clip.frames());
    const float dLeft = (voice.targetLeft - voice.left) / static_cast<float>(frames);
    const float dRight = (voice.targetRight - voice.right) / static_cast<float>(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        if (voice.position >= length) {
            if (!voice.loop)
                return false;
            voice.position = std::fmod(voice.position, length);
        }
        voice.left += dLeft;
        voice.right += dRight;
        out[2 * f] += voice.left * interpolated(clip, voice.position, 0, voice.loop);
        out[2 * f + 1] += voice.right * interpolated(clip, voice.position, 1, voice.loop);
        voice.position += voice.step;
    }
    // Drops the rounding error of the repeated additions, so the next glide starts from the exact
    // target.
    voice.left = voice.targetLeft;
    voice.right = voice.targetRight;
    return voice.position < length || voice.loop;
}

} // namespace torvel
