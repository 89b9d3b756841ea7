/*
 * Hands the drag area to the frame as a touch zone and draws it, reading no touch state back, so
 * it looks the same whether or not it is being dragged.
 */
#include "platform/ui/TouchpadZone.h"

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiFrame.h"

namespace torvel {

void TouchpadZone::drawWidget(UiFrame& frame, const PixelRect& laidOut)
{
    if (!frame.touchControlsShown())
        return;  // the player hid them: no drawing, no touch zone
    const PixelRect rect = frame.placeTouch(axisName, laidOut);
    frame.addTouchZone(TouchZone{TouchZone::Kind::Touchpad, axisName, rect});
    // Rounding and thickness are in canvas units and the frame scales them: 12 becomes 18 pixels
    // at scale 1.5. The rectangle is already in pixels.
    frame.fillRect(rect, color, 12.0f);
    frame.outlineRect(rect, borderColor, 2.0f, 12.0f);
}

namespace {
const auto registeredTouchpadZone = ComponentType<TouchpadZone>("TouchpadZone")
                            .field("axisName", &TouchpadZone::axisName)
                            .field("color", &TouchpadZone::color)
                            .field("borderColor", &TouchpadZone::borderColor);
}

} // namespace torvel
