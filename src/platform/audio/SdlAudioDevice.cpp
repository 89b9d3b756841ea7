/*
 * Plays voices through SDL by letting its audio callback pull blocks from a mixer. openOrNull
 * starts the audio subsystem and then opens the device; a failure at either step yields a silent
 * device instead. Once open has unpaused it, the callback mixes while start, update and stop
 * change the same mixer under a lock.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

namespace torvel {
namespace {

// Holds SDL's device lock for one call from the game thread.
class DeviceLock {
public:
    // SDL holds this same lock while it runs the callback, so no block is mixed while a DeviceLock
    // lives; keep its scope short.
    explicit DeviceLock(SDL_AudioDeviceID device) : m_device(device) { SDL_LockAudioDevice(m_device); }
    ~DeviceLock() { SDL_UnlockAudioDevice(m_device); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID m_device;
};

} // namespace

std::unique_ptr<AudioDevice> SdlAudioDevice::openOrNull()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: SDL audio is not available (") + SDL_GetError() + "); running without sound");
        return std::make_unique<NullAudioDevice>();
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    std::string why;
    if (!device->open(why)) {
        Log::warning("audio: no audio output (" + why + "); running without sound");
        // Leaving here destroys the unopened device, whose destructor balances SDL_InitSubSystem.
        return std::make_unique<NullAudioDevice>();
    }
    return device;
}

bool SdlAudioDevice::open(std::string& why)
{
    SDL_AudioSpec wanted{};
    wanted.freq = kOutputRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = kBlockFrames;
    wanted.callback = &SdlAudioDevice::callback;
    wanted.userdata = this;  // SDL's C interface; the device is closed before this object goes
    SDL_AudioSpec got{};
    // Only the rate may differ from the request; SDL converts format and channels, so the callback
    // can rely on stereo floats.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        why = SDL_GetError();
        return false;
    }
    // Must precede the unpause: no callback runs until then, so the mixer can be changed without
    // the lock.
    m_mixer.setOutputRate(got.freq);
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

SdlAudioDevice::~SdlAudioDevice()
{
    // Closing waits for a running callback, so the mixer outlives its last use.
    if (m_device != 0)
        SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlAudioDevice::name() const
{
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::string("sdl:") + (driver ? driver : "?");
}

void SdlAudioDevice::callback(void* self, Uint8* stream, int bytes)
{
    // A frame is two floats, 8 bytes: 8192 bytes make 1024 frames.
    const auto frames = static_cast<std::size_t>(bytes) / (2 * sizeof(float));
    static_cast<SdlAudioDevice*>(self)->m_mixer.mix(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::start(VoiceId id, const VoiceStart& voice)
{
    DeviceLock lock(m_device);
    m_mixer.start(id, voice);
}

void SdlAudioDevice::update(VoiceId id, float gain, float pan)
{
    DeviceLock lock(m_device);
    m_mixer.update(id, gain, pan);
}

void SdlAudioDevice::stop(VoiceId id)
{
    DeviceLock lock(m_device);
    m_mixer.stop(id);
}

} // namespace torvel
