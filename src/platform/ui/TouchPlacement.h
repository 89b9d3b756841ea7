#pragma once
// Where the player put one on-screen control: its centre as a fraction of the
// screen (so it stays put across resolutions) and a size factor of the
// layout's own rectangle. The canvas lays the control out as the scene says;
// the placement then moves and scales the drawn rectangle, which is also the
// control's touch zone.
#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"

#include <functional>
#include <map>
#include <string>

namespace torvel {

struct TouchPlacement {
    static constexpr float kMinScale = 0.25f;
    static constexpr float kMaxScale = 4.0f;

    Vec2 center{0.5f};
    float scale = 1.0f;
    bool operator==(const TouchPlacement&) const = default;

    PixelRect apply(const PixelRect& laidOut, Vec2 display) const
    {
        const Vec2 half = laidOut.size() * (0.5f * scale);
        const Vec2 middle = center * display;
        return PixelRect{middle - half, middle + half};
    }
};

using TouchPlacements = std::map<std::string, TouchPlacement, std::less<>>;  // by control name

} // namespace torvel
