#pragma once
// A sound held in memory: interleaved float PCM in [-1, 1] at its own sample
// rate, mono or stereo. Clips are immutable once built and shared by every
// source and device voice that plays them, so a voice on the audio thread can
// keep one alive after the library that made it has gone.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace torvel {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    const std::vector<float>& samples() const { return m_samples; }
    std::size_t frames() const { return m_samples.size() / static_cast<std::size_t>(m_channels); }
    // Seconds; what a source plays for before it stops.
    double length() const { return static_cast<double>(frames()) / m_sampleRate; }

private:
    std::string m_name;
    int m_sampleRate;
    int m_channels;
    std::vector<float> m_samples;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

} // namespace torvel
