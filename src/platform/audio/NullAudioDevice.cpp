/*
 * Stands in for a speaker by recording what it is told. A start is written to three places: a
 * bounded history, a per-clip count and a map of running voices keyed by id. Later updates and
 * stops touch that map alone, so history and counts outlast the voice.
 */
#include "platform/audio/NullAudioDevice.h"

namespace torvel {

void NullAudioDevice::start(VoiceId id, const VoiceStart& voice)
{
    PlayedSound played{id,          voice.clip ? voice.clip->name() : std::string(),
                       voice.volume, voice.gain,
                       voice.pan,    voice.position,
                       voice.startTime, voice.loop,
                       voice.oneShot};
    m_history.push_back(played);
    // One entry comes in per call, so one pop is enough: the 4097th start drops the first.
    if (m_history.size() > kHistoryLimit)
        m_history.pop_front();
    ++m_playCounts[played.clip];
    m_active[id] = ActiveVoice{played, voice.gain, voice.pan};
}

void NullAudioDevice::update(VoiceId id, float gain, float pan)
{
    if (auto it = m_active.find(id); it != m_active.end()) {
        it->second.gain = gain;
        it->second.pan = pan;
    }
}

void NullAudioDevice::stop(VoiceId id) { m_active.erase(id); }

int NullAudioDevice::playCount(const std::string& clip) const
{
    const auto it = m_playCounts.find(clip);
    return it == m_playCounts.end() ? 0 : it->second;
}

const ActiveVoice* NullAudioDevice::activeVoice(const std::string& clip) const
{
    const ActiveVoice* found = nullptr;
    for (const auto& [id, voice] : m_active)
        if (voice.started.clip == clip)
            found = &voice;  // ids rise, so the last match is the latest
    return found;
}

} // namespace torvel
