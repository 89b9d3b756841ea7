/*
 * Turns a parent rectangle and a scale into the object's own pixel rectangle and stores the
 * result.
 */
#include "platform/ui/UiRect.h"

#include "platform/scene/ComponentType.h"

namespace torvel {

PixelRect UiRect::layout(const PixelRect& parent, float scale)
{
    if (stretch) {
        m_screenRect = parent;
        return m_screenRect;
    }
    // With a parent from (0,0) to (1000,600), scale 2 and the default fields, the anchor point is
    // (500,300), the size 200 by 200 and min (400,200).
    const Vec2 anchorPoint = parent.min + anchor * parent.size();
    const Vec2 pixels = size * scale;
    const Vec2 min = anchorPoint + position * scale - pivot * pixels;
    m_screenRect = PixelRect{min, min + pixels};
    return m_screenRect;
}

namespace {
const auto registeredUiRect = ComponentType<UiRect>("UiRect")
                            .field("anchor", &UiRect::anchor)
                            .field("pivot", &UiRect::pivot)
                            .field("position", &UiRect::position)
                            .field("size", &UiRect::size)
                            .field("stretch", &UiRect::stretch);
}

} // namespace torvel
