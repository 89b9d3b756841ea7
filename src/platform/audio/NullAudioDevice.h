#pragma once
// The device of headless runs and tests: plays nothing, remembers what was
// played. history() lists the latest kHistoryLimit voices started, in order,
// with what they were given (a headless town runs for hours, and a full list
// grew by megabytes an hour); playCount counts every start of a clip ever.
// active() holds the voices not yet stopped with their latest level, so a
// test can read how loud a source is now.
#include "platform/audio/AudioDevice.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>

namespace torvel {

struct PlayedSound {
    VoiceId id = 0;
    std::string clip;
    float volume = 1.0f;
    float gain = 1.0f;  // at the start
    float pan = 0.0f;
    Vec3 position{0.0f};
    double startTime = 0.0;
    bool loop = false;
    bool oneShot = false;
};

struct ActiveVoice {
    PlayedSound started;
    float gain = 1.0f;  // latest
    float pan = 0.0f;
};

class NullAudioDevice final : public AudioDevice {
public:
    static constexpr std::size_t kHistoryLimit = 4096;

    std::string name() const override { return "null"; }
    void start(VoiceId id, const VoiceStart& voice) override;
    void update(VoiceId id, float gain, float pan) override;
    void stop(VoiceId id) override;

    const std::deque<PlayedSound>& history() const { return m_history; }
    const std::map<VoiceId, ActiveVoice>& active() const { return m_active; }
    int playCount(const std::string& clip) const;
    // The active voice of that clip, or nothing; the latest started if several.
    const ActiveVoice* activeVoice(const std::string& clip) const;

private:
    std::deque<PlayedSound> m_history;
    std::map<std::string, int> m_playCounts;
    std::map<VoiceId, ActiveVoice> m_active;
};

} // namespace torvel
