#pragma once
// Placement of one UI object inside its parent's rectangle, in canvas units
// (the canvas's reference resolution; y grows downward). The anchor is a point
// of the parent given as fractions of its size, the pivot the point of this
// rectangle that sits at anchor + position. With stretch set the object fills
// its parent and position and size are ignored. Objects without a UiRect fill
// their parent. The last laid-out screen rectangle is kept for hit tests.
#include "platform/scene/Component.h"
#include "platform/ui/PixelRect.h"

namespace torvel {

class UiRect final : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f};
    Vec2 size{100.0f, 100.0f};
    bool stretch = false;

    // The rectangle in screen pixels for a parent rectangle and a canvas scale
    // (pixels per canvas unit); remembered as screenRect().
    PixelRect layout(const PixelRect& parent, float scale);
    const PixelRect& screenRect() const { return m_screenRect; }

private:
    PixelRect m_screenRect;
};

} // namespace torvel
