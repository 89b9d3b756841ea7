#pragma once
// Where sounds go: the AudioMixer starts, updates and stops voices on one
// device, which only plays what it is told. Levels arrive final (source
// volume, one-shot factor and distance attenuation already applied), so the
// null device records exactly what a speaker would have been given.
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <string>

namespace torvel {

using VoiceId = std::uint64_t;

struct VoiceStart {
    AudioClipRef clip;
    float gain = 1.0f;     // final level
    float pan = 0.0f;      // -1 left to 1 right
    bool loop = false;
    double offset = 0.0;   // seconds into the clip to begin at
    // For the record of what played.
    float volume = 1.0f;   // source volume times the one-shot factor, before distance
    Vec3 position{0.0f};
    double startTime = 0.0;  // the scene's real time when the voice began
    bool oneShot = false;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    virtual std::string name() const = 0;
    virtual void start(VoiceId id, const VoiceStart& voice) = 0;
    virtual void update(VoiceId id, float gain, float pan) = 0;
    // Unknown ids are ignored: a device voice may have run out by itself.
    virtual void stop(VoiceId id) = 0;
};

} // namespace torvel
