/*
 * Gives the size for a window mode: fixed for the two presets, the stored windowSize for the
 * others.
 */
#include "platform/desktop/UserSettings.h"

namespace torvel {

Resolution UserSettings::resolutionFor(WindowMode mode) const
{
    switch (mode) {
    case WindowMode::PresetMid: return {960, 540};
    case WindowMode::PresetHigh: return {1920, 1080};
    case WindowMode::Windowed:
    case WindowMode::Fullscreen: return windowSize;
    }
    return windowSize;
}

} // namespace torvel
