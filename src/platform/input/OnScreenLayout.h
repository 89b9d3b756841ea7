#pragma once
// Where the on-screen controls sit, in screen pixels (origin top left, y
// downward): the joystick's circle, the touchpad's rectangle and the named
// button rectangles. The UI draws from the same layout that OnScreenSource
// hit-tests, so what the player sees is what the touch hits.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace torvel {

struct ScreenRect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};

    bool contains(Vec2 point) const
    {
        return point.x >= min.x && point.y >= min.y && point.x <= max.x && point.y <= max.y;
    }
};

struct OnScreenButton {
    std::string name;
    ScreenRect rect;
    bool visible = true;  // a hidden button takes no touches
};

struct OnScreenLayout {
    Vec2 joystickCenter{0.0f};
    float joystickRadius = 1.0f;     // full deflection at this distance from the centre
    float joystickHitRadius = 1.0f;  // a touch this close to the centre takes the stick
    ScreenRect touchpad;
    float touchpadPerPixel = 0.1f;   // touchpad units per pixel of drag
    std::vector<OnScreenButton> buttons;  // later ones are drawn over earlier ones

    // A phone layout for a screen of this size: the joystick bottom left, the
    // touchpad over the right half, every button in a grid at the bottom right.
    static OnScreenLayout standard(Vec2 screenSize);
};

} // namespace torvel
