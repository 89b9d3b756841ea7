/*
 * Builds the default touch layout by scaling the stick, buttons and gaps from the shorter screen
 * side, so they keep their size in portrait and landscape, and anchoring them to the screen's
 * edges.
 */
#include "platform/input/OnScreenLayout.h"

#include "platform/input/TouchControlNames.h"

#include <algorithm>

namespace torvel {

OnScreenLayout OnScreenLayout::standard(Vec2 screenSize)
{
    const float unit = std::min(screenSize.x, screenSize.y);
    OnScreenLayout layout;
    layout.joystickRadius = unit * 0.12f;
    layout.joystickHitRadius = unit * 0.2f;
    layout.joystickCenter = Vec2(unit * 0.25f, screenSize.y - unit * 0.25f);
    layout.touchpad = ScreenRect{Vec2(screenSize.x * 0.5f, 0.0f), screenSize};
    // Ten pixels of drag on a 720-pixel screen is one unit, whatever the screen.
    layout.touchpadPerPixel = 72.0f / std::max(unit, 1.0f);

    constexpr int kColumns = 4;
    const float size = unit * 0.11f;
    const float gap = unit * 0.02f;
    // Rounds up so that a part-filled last row counts: 18 buttons in 4 columns give (18 + 3) / 4 =
    // 5 rows, the last with two buttons at its left.
    const int rows = static_cast<int>((touch::kButtons.size() + kColumns - 1) / kColumns);
    for (std::size_t i = 0; i < touch::kButtons.size(); ++i) {
        const int column = static_cast<int>(i) % kColumns;
        const int row = static_cast<int>(i) / kColumns;
        const Vec2 min(screenSize.x - gap - (kColumns - column) * (size + gap),
                       screenSize.y - gap - (rows - row) * (size + gap));
        layout.buttons.push_back(OnScreenButton{std::string(touch::kButtons[i]), ScreenRect{min, min + size}, true});
    }
    return layout;
}

} // namespace torvel
