#pragma once
// Clips of an exact length for audio tests: a constant level, so what a voice
// plays and for how long is easy to read back.
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace torvel::test {

inline AudioClipRef constantClip(const std::string& name, double seconds, float level = 0.5f, int rate = 1000)
{
    const auto frames = static_cast<std::size_t>(std::llround(seconds * rate));
    return std::make_shared<AudioClip>(name, rate, 1, std::vector<float>(frames, level));
}

} // namespace torvel::test
