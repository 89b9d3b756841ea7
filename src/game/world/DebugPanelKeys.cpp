/*
 * Polls two debug buttons each tick and passes them on: one toggles the debug menu through
 * MyUiManager, the other steps the DebugManager to its next warp point. Both targets are looked up
 * once in started, and a press whose target is absent is ignored.
 */
#include "game/world/DebugPanelKeys.h"

#include "game/frame/MyUiManager.h"
#include "game/world/DebugManager.h"
#include "platform/input/TouchControlNames.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

const auto registeredDebugPanelKeys =
    ComponentType<DebugPanelKeys>("DebugPanelKeys").field("panel", &DebugPanelKeys::panel);

} // namespace

void DebugPanelKeys::started()
{
    reportUnset({{bool(panel), "panel"}});
    // The DebugManager has to sit on this same object, while the MyUiManager may be anywhere in
    // the scene.
    if (DebugManager* manager = required(object().getComponent<DebugManager>(), "DebugManager"))
        m_debugManager = manager->ref<DebugManager>();
    if (MyUiManager* ui = required(scene().findObjectOfType<MyUiManager>(), "MyUiManager"))
        m_uiManager = ui->ref<MyUiManager>();
}

void DebugPanelKeys::tick()
{
    if (TouchControls::GetButtonDown(touch::kDebugBtn))
        if (MyUiManager* ui = m_uiManager.get())
            ui->ToggleDebugMenu();
    SceneObject* shown = panel.get();
    // The warp button counts only while the panel is active together with all its parents.
    if (TouchControls::GetButtonDown(touch::kWarpBtn) && shown && shown->activeInHierarchy())
        if (DebugManager* manager = m_debugManager.get())
            manager->SequenceWarp();
}

} // namespace torvel
