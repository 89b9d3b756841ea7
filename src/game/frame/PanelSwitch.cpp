/*
 * Sets the active flag of one referenced panel from two named operations. Repeating either leaves
 * the panel as it is, and an unset or removed panel makes both do nothing.
 */
#include "game/frame/PanelSwitch.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {
const auto registeredPanelSwitch = ComponentType<PanelSwitch>("PanelSwitch")
                                       .field("panel", &PanelSwitch::panel)
                                       .operation("Show", &PanelSwitch::Show)
                                       .operation("Hide", &PanelSwitch::Hide);
}

void PanelSwitch::Show()
{
    if (SceneObject* shown = panel.get())
        shown->setActive(true);
}

void PanelSwitch::Hide()
{
    if (SceneObject* shown = panel.get())
        shown->setActive(false);
}

} // namespace torvel
