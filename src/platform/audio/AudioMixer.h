#pragma once
// The scene's audio service: once a frame, after removals, it reads the
// voices of every enabled AudioSource, works out each one's level (source
// volume, one-shot factor, distance to the AudioListener) and pan, and tells
// its device which voices start, change and stop. Sources and listeners join
// it when enabled; those that were enabled before the mixer was added are
// found on its first frame.
#include "platform/audio/AudioDevice.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneService.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace torvel {

class AudioSource;
class AudioListener;
class NullAudioDevice;

class AudioMixer final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Audio; }
    explicit AudioMixer(std::unique_ptr<AudioDevice> device);
    // Headless runs and tests get the null device; otherwise SDL's, or the
    // null device when SDL has no output.
    static std::unique_ptr<AudioDevice> openDevice(bool headless);

    AudioDevice& device() { return *m_device; }
    // The device when it is the null one (headless, tests), else nothing.
    NullAudioDevice* nullDevice();

    void addSource(Ref<AudioSource> source);
    void addListener(Ref<AudioListener> listener);

    void render(Scene& scene) override;

private:
    struct Ears {
        bool present = false;
        Vec3 position{0.0f};
        Vec3 right{1.0f, 0.0f, 0.0f};
    };
    void findExisting(Scene& scene);
    Ears currentEars();
    void pushSource(AudioSource& source, const Ears& ears, double now);
    static float playerVolume(const AudioSource& source);

    std::unique_ptr<AudioDevice> m_device;
    std::vector<Ref<AudioSource>> m_sources;
    std::vector<Ref<AudioListener>> m_listeners;
    std::unordered_map<VoiceId, std::uint64_t> m_onDevice;  // voice to the frame it was last pushed
    std::uint64_t m_frame = 0;
    bool m_searched = false;
};

} // namespace torvel
