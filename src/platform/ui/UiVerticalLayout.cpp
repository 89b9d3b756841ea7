/*
 * Gives each active, unremoved child with a UiRect the next row down from start, in child order.
 */
#include "platform/ui/UiVerticalLayout.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace torvel {
namespace {
const auto registeredUiVerticalLayout = ComponentType<UiVerticalLayout>("UiVerticalLayout")
                                            .field("start", &UiVerticalLayout::start)
                                            .field("spacing", &UiVerticalLayout::spacing);
}

void UiVerticalLayout::arrange()
{
    int row = 0;
    for (SceneObject* child : object().transform().children()) {
        UiRect* rect = child->activeSelf() && !child->isRemoved() ? child->getComponent<UiRect>() : nullptr;
        if (!rect)
            continue;
        // The row advances only here, so skipped children leave no gap: with start.y 10 and
        // spacing 48, three shown children get y 10, 58 and 106.
        rect->position = start + Vec2(0.0f, spacing * static_cast<float>(row++));
    }
}

} // namespace torvel
