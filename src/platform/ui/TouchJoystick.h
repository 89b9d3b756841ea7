#pragma once
// The on-screen stick of the touch controls (axis "Joystick"): a ring in its
// rectangle and a knob pushed as far as the axis reads, so the player sees the
// deflection the game gets. A zone of the touch surface while shown.
#include "platform/ui/UiElement.h"

#include <string>

namespace torvel {

class TouchJoystick final : public UiElement {
public:
    std::string axisName = "Joystick";
    Vec4 ringColor{1.0f, 1.0f, 1.0f, 0.3f};
    Vec4 knobColor{1.0f, 1.0f, 1.0f, 0.7f};

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;
};

} // namespace torvel
