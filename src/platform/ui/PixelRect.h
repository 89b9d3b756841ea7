#pragma once
// An axis-aligned rectangle in screen pixels, y growing downward as on the
// display and in ImGui. Widgets are laid out into these and pointers are
// hit-tested against them.
#include "platform/core/Math.h"

namespace torvel {

struct PixelRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(const Vec2& p) const { return p.x >= min.x && p.y >= min.y && p.x < max.x && p.y < max.y; }
};

} // namespace torvel
