/*
 * Draws the stick and adds its touch zone in the same call from one placed rectangle, so what the
 * player sees and what takes the finger coincide. The knob's position is read back from the touch
 * surface on every draw and nothing of it is kept here.
 */
#include "platform/ui/TouchJoystick.h"

#include "platform/scene/ComponentType.h"
#include "platform/ui/UiFrame.h"

#include <imgui.h>

#include <algorithm>

namespace torvel {

void TouchJoystick::drawWidget(UiFrame& frame, const PixelRect& laidOut)
{
    if (!frame.touchControlsShown())
        return;  // the player hid them: no drawing, no touch zone
    const PixelRect rect = frame.placeTouch(axisName, laidOut);
    frame.addTouchZone(TouchZone{TouchZone::Kind::Joystick, axisName, rect});
    const Vec2 centre = rect.center();
    const float radius = std::min(rect.size().x, rect.size().y) * 0.5f;
    Vec2 push = frame.touch() ? frame.touch()->axis(axisName) : Vec2(0.0f);
    // A diagonal push of (1, 1) has length 1.41 and becomes (0.71, 0.71). The test also keeps a
    // zero vector away from normalize, which would divide by zero.
    if (glm::length(push) > 1.0f)
        push = glm::normalize(push);
    // The axis is y up, the screen y down.
    const Vec2 knob = centre + Vec2(push.x, -push.y) * radius * 0.6f;
    ImDrawList& list = frame.drawList();
    list.AddCircleFilled(ImVec2(centre.x, centre.y), radius, packColor(ringColor * Vec4(1, 1, 1, 0.5f)), 48);
    list.AddCircle(ImVec2(centre.x, centre.y), radius, packColor(ringColor), 48, 3.0f * frame.scale());
    // At full push the knob's centre is 0.6 of the radius out and its own radius is 0.4, so its
    // edge just meets the ring.
    list.AddCircleFilled(ImVec2(knob.x, knob.y), radius * 0.4f, packColor(knobColor), 32);
}

namespace {
const auto registeredTouchJoystick = ComponentType<TouchJoystick>("TouchJoystick")
                            .field("axisName", &TouchJoystick::axisName)
                            .field("ringColor", &TouchJoystick::ringColor)
                            .field("knobColor", &TouchJoystick::knobColor);
}

} // namespace torvel
