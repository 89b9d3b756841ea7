#pragma once
// Screen-space root of retained UI. Everything under the canvas object is laid
// out in canvas units of the reference resolution (1280 x 720 landscape unless
// the scene says otherwise) and scaled to the display: matchWidthOrHeight 0
// follows the width, 1 the height, values between blend the two in log space
// so that a phone wider than 16:9 keeps its buttons the same size. With
// screenMatchMode Expand the scale is the smaller of the two, so the whole
// reference layout fits a window of any shape: a narrow one shrinks it
// instead of piling the right-hand buttons onto the left-hand ones; Shrink
// takes the larger. Canvases are
// drawn in sortOrder, lower first. A Canvas under another canvas draws itself.
// No hooks; UiService calls draw at the GUI stage.
#include "platform/scene/Component.h"
#include "platform/ui/PixelRect.h"

namespace torvel {

class UiFrame;

class Canvas final : public Component {
public:
    enum class ScreenMatchMode : int { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    Vec2 referenceResolution{1280.0f, 720.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Screen pixels per canvas unit on a display of that size.
    float scaleFor(const Vec2& displaySize) const;
    void draw(UiFrame& frame, const Vec2& displaySize);

private:
    void drawObject(SceneObject& object, const PixelRect& parentRect, UiFrame& frame);
};

} // namespace torvel
