#pragma once
// Sums the voices of a real device into stereo float frames at the device's
// rate: resamples each clip by linear interpolation, applies its level and pan
// (the level glides across one block, so a moving source does not crackle),
// loops or drops it at its end, and clips the sum to [-1, 1]. No locking here:
// SdlAudioDevice holds SDL's device lock around every call.
#include "platform/audio/AudioDevice.h"

#include <cstddef>
#include <map>

namespace torvel {

class VoiceMixer {
public:
    explicit VoiceMixer(int outputRate) : m_outputRate(outputRate) {}
    // Before any voice starts: steps of running voices are not recomputed.
    void setOutputRate(int outputRate) { m_outputRate = outputRate; }

    void start(VoiceId id, const VoiceStart& voice);
    void update(VoiceId id, float gain, float pan);
    void stop(VoiceId id) { m_voices.erase(id); }
    std::size_t voiceCount() const { return m_voices.size(); }

    // Writes `frames` interleaved left/right frames.
    void mix(float* out, std::size_t frames);

private:
    struct Voice {
        AudioClipRef clip;
        double position = 0.0;  // in clip frames
        double step = 1.0;      // clip frames per output frame
        float targetLeft = 1.0f, targetRight = 1.0f;
        float left = 1.0f, right = 1.0f;
        bool loop = false;
    };
    static void setLevels(Voice& voice, float gain, float pan);
    // Adds the voice into out; false once a one-time voice has run out.
    static bool mixVoice(Voice& voice, float* out, std::size_t frames);

    int m_outputRate;
    std::map<VoiceId, Voice> m_voices;
};

} // namespace torvel
