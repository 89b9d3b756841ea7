#pragma once
// Projects world labels to the screen for one view and orders them for
// drawing, far to near (painter's order), so that a near label covers a far
// one. Pure: no ImGui, so the order can be tested on its own.
#include "platform/ui/PixelRect.h"
#include "platform/ui/UiView.h"

#include <vector>

namespace torvel {

class WorldLabel;

struct ProjectedLabel {
    const WorldLabel* label = nullptr;
    Vec2 screen{0.0f};  // pixels, y down
    float distance = 0.0f;
};

class LabelProjector {
public:
    // Labels behind the eye, outside the view or beyond their maxDistance are
    // left out; the rest come back farthest first.
    static std::vector<ProjectedLabel> project(const std::vector<const WorldLabel*>& labels, const UiView& view,
                                               const Vec2& displaySize);
    static bool toScreen(const Vec3& world, const UiView& view, const Vec2& displaySize, Vec2& screen);
};

} // namespace torvel
