/*
 * Draws a round touch button and reports its rectangle as a touch zone for the frame. The held
 * state is read back from the touch surface by buttonName, so that name has to match the one in
 * the zone. When touch controls are hidden, it returns before adding the zone, so the button can
 * be neither seen nor pressed.
 */
#include "platform/ui/TouchButton.h"

#include "platform/core/Language.h"
#include "platform/scene/ComponentType.h"
#include "platform/ui/UiFrame.h"

#include <imgui.h>

#include <algorithm>

namespace torvel {

const std::string& TouchButton::shownLabel() const { return Language::choose(label, labelJapanese); }

void TouchButton::drawWidget(UiFrame& frame, const PixelRect& laidOut)
{
    if (!frame.touchControlsShown())
        return;  // the player hid them: no drawing, no touch zone
    // The zone and the drawing both use this placed rectangle, not laidOut, so the touch area
    // stays under the disc.
    const PixelRect rect = frame.placeTouch(buttonName, laidOut);
    frame.addTouchZone(TouchZone{TouchZone::Kind::Button, buttonName, rect});
    // Without a touch surface the button still draws, but as not held.
    const bool held = frame.touch() && frame.touch()->isHeld(buttonName);
    const Vec2 centre = rect.center();
    // Half the shorter side keeps the disc inside: a 120 x 80 rectangle gives a radius of 40.
    const float radius = std::min(rect.size().x, rect.size().y) * 0.5f;
    ImDrawList& list = frame.drawList();
    list.AddCircleFilled(ImVec2(centre.x, centre.y), radius, packColor(held ? heldColor : color), 32);
    list.AddCircle(ImVec2(centre.x, centre.y), radius, packColor(labelColor), 32, 2.0f * frame.scale());
    frame.text(rect, label.empty() ? buttonName : shownLabel(), labelColor, fontSize, TextAlignment::MiddleCenter);
}

namespace {
const auto registeredTouchButton = ComponentType<TouchButton>("TouchButton")
                            .field("buttonName", &TouchButton::buttonName)
                            .field("label", &TouchButton::label)
                            .field("labelJapanese", &TouchButton::labelJapanese)
                            .field("color", &TouchButton::color)
                            .field("heldColor", &TouchButton::heldColor)
                            .field("labelColor", &TouchButton::labelColor)
                            .field("fontSize", &TouchButton::fontSize);
}

} // namespace torvel
