#pragma once
// The drag area of the touch controls (axis "Touchpad", the camera look): a
// faint outline so the player knows where to drag. A zone of the touch surface
// while shown; widgets drawn over it keep their pointers.
#include "platform/ui/UiElement.h"

#include <string>

namespace torvel {

class TouchpadZone final : public UiElement {
public:
    std::string axisName = "Touchpad";
    Vec4 color{1.0f, 1.0f, 1.0f, 0.06f};
    Vec4 borderColor{1.0f, 1.0f, 1.0f, 0.15f};

    void drawWidget(UiFrame& frame, const PixelRect& rect) override;
};

} // namespace torvel
