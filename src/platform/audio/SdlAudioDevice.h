#pragma once
// The speaker: an SDL2 audio device whose callback, on SDL's audio thread,
// asks a VoiceMixer for each block. Every call from the game thread takes
// SDL's device lock, the one place where the two threads meet. openOrNull()
// falls back to the NullAudioDevice when SDL has no usable output (no sound
// card, SDL_AUDIODRIVER naming a driver that is not there), so the game runs
// on, silent, with the same state.
#include "platform/audio/AudioDevice.h"
#include "platform/audio/VoiceMixer.h"

#include <SDL2/SDL.h>

#include <memory>

namespace torvel {

class SdlAudioDevice final : public AudioDevice {
public:
    static constexpr int kOutputRate = 44100;
    static constexpr int kBlockFrames = 1024;

    static std::unique_ptr<AudioDevice> openOrNull();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    std::string name() const override;
    void start(VoiceId id, const VoiceStart& voice) override;
    void update(VoiceId id, float gain, float pan) override;
    void stop(VoiceId id) override;

private:
    SdlAudioDevice() = default;
    // Opens paused, learns the rate SDL granted, then unpauses; false with
    // SDL's reason in `why` when there is no output.
    bool open(std::string& why);
    static void callback(void* self, Uint8* stream, int bytes);

    SDL_AudioDeviceID m_device = 0;
    VoiceMixer m_mixer{kOutputRate};
};

} // namespace torvel
