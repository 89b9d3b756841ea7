#include "platform/audio/AudioClip.h"

#include <cassert>

namespace torvel {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : m_name(std::move(name)), m_sampleRate(sampleRate), m_channels(channels), m_samples(std::move(samples))
{
    assert(sampleRate > 0 && (channels == 1 || channels == 2));
    // A trailing partial frame would make frames() and the data disagree.
    m_samples.resize(frames() * static_cast<std::size_t>(m_channels));
}

} // namespace torvel
