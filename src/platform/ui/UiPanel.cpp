/*
 * Paints a panel as a filled rectangle with its border on top, and registers the panel's colours
 * and corner radius as named fields.
 */
#include "platform/ui/UiPanel.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiFrame.h"

namespace torvel {

void UiPanel::show()
{
    object().setActive(true);
}

void UiPanel::hide()
{
    object().setActive(false);
}

// Asks about the whole hierarchy, not just the flag that show and hide set, so show alone may not
// make this true.
bool UiPanel::isShown() const
{
    return object().activeInHierarchy();
}

void UiPanel::drawWidget(UiFrame& frame, const PixelRect& rect)
{
    frame.fillRect(rect, color, rounding);
    frame.outlineRect(rect, borderColor, 2.0f, rounding);
}

namespace {
const auto registeredUiPanel = ComponentType<UiPanel>("UiPanel")
                            .field("color", &UiPanel::color)
                            .field("borderColor", &UiPanel::borderColor)
                            .field("rounding", &UiPanel::rounding);
}

} // namespace torvel
