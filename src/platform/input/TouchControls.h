#pragma once
// What gameplay reads of the player's input: the axes "Joystick" and
// "Touchpad" and buttons by name, Down (pressed in this frame), held, and Up
// (released in this frame). Every device and input script feeds the same
// controls through the current scene's InputService; with no service every
// read is zero or false.
#include "platform/core/Math.h"
#include "platform/input/TouchControlNames.h"

#include <string_view>

namespace torvel {

class TouchControls {
public:
    static Vec2 GetAxis(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonUp(std::string_view name);
};

} // namespace torvel
