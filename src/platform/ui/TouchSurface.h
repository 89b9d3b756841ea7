#pragma once
// The seam between the drawn on-screen controls and the input side. Each GUI
// frame the UI service hands the surface the zones that are shown (joystick,
// touchpad, named buttons, in screen pixels) and passes on every pointer that
// the UI itself does not take; the surface hit-tests them against the zones
// and feeds TouchControls. The drawing asks it back what is held and how far
// the stick is pushed, so the controls show what the game reads.
#include "platform/core/Math.h"
#include "platform/ui/PixelRect.h"

#include <string>
#include <vector>

namespace torvel {

struct TouchZone {
    enum class Kind { Joystick, Touchpad, Button };
    Kind kind = Kind::Button;
    std::string name;  // "Joystick", "Touchpad", "jumpBtn", ...
    PixelRect rect;
};

class TouchSurface {
public:
    virtual ~TouchSurface() = default;

    virtual void setZones(std::vector<TouchZone> zones) = 0;
    // True when the pointer landed in a zone and now belongs to the controls.
    virtual bool pointerDown(int pointerId, const Vec2& screen) = 0;
    virtual void pointerMove(int pointerId, const Vec2& screen) = 0;
    virtual void pointerUp(int pointerId, const Vec2& screen) = 0;

    virtual bool isHeld(const std::string& buttonName) const = 0;
    virtual Vec2 axis(const std::string& axisName) const = 0;
};

} // namespace torvel
