/*
 * Works out how many pixels one canvas unit takes and draws the canvas's object tree. Drawing goes
 * depth first from the canvas object: each object turns its parent's rectangle into its own, draws
 * its enabled elements in it, then hands it on to its children.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiFrame.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace torvel {

// Sizes of zero or less give a scale of 1, which also keeps them out of the divisions and
// logarithms below.
float Canvas::scaleFor(const Vec2& displaySize) const
{
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || displaySize.x <= 0.0f ||
        displaySize.y <= 0.0f)
        return 1.0f;
    const float byWidth = std::log2(displaySize.x / referenceResolution.x);
    const float byHeight = std::log2(displaySize.y / referenceResolution.y);
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::exp2(std::min(byWidth, byHeight));
    case ScreenMatchMode::Shrink:
        return std::exp2(std::max(byWidth, byHeight));
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1280 x 720 reference on a 2560 x 720 display, byWidth is 1 and byHeight 0; a match of
    // 0.5 gives 2^0.5, about 1.41, where Expand gives 1 and Shrink 2.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void Canvas::draw(UiFrame& frame, const Vec2& displaySize)
{
    drawObject(object(), PixelRect{Vec2(0.0f), displaySize}, frame);
}

void Canvas::drawObject(SceneObject& target, const PixelRect& parentRect, UiFrame& frame)
{
    if (!target.activeInHierarchy())
        return;
    // A nested canvas is left out with its whole subtree, as it draws itself; the first test lets
    // this canvas's own object through.
    if (&target != &object() && target.getComponent<Canvas>())
        return;
    // An object without a UiRect passes its parent's rectangle on unchanged.
    PixelRect rect = parentRect;
    if (UiRect* placement = target.getComponent<UiRect>())
        rect = placement->layout(parentRect, frame.scale());
    for (UiElement* element : target.getComponents<UiElement>())
        if (element->isEnabled())
            element->drawWidget(frame, rect);
    // Copied: a widget may add children while it draws.
    const auto children = target.transform().children();
    for (SceneObject* child : children)
        drawObject(*child, rect, frame);
}

namespace {
const bool canvasModesRegistered = [] {
    registerEnum<Canvas::ScreenMatchMode>("ScreenMatchMode", {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}});
    return true;
}();

const auto registeredCanvas = ComponentType<Canvas>("Canvas")
                            .field("referenceResolution", &Canvas::referenceResolution)
                            .field("screenMatchMode", &Canvas::screenMatchMode)
                            .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
                            .field("sortOrder", &Canvas::sortOrder);
}

} // namespace torvel
