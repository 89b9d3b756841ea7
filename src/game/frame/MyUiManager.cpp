/*
 * Turns panels on and off through one helper that tolerates unset references. Walk and vehicle
 * panels are switched as a pair, while the debug panel is switched independently of them.
 */
#include "game/frame/MyUiManager.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

// The quoted strings are the names by which fields and operations are found, so renaming a member
// in C++ need not change them.
const auto registeredMyUiManager = ComponentType<MyUiManager>("MyUiManager")
                            .field("panelDebug", &MyUiManager::panelDebug)
                            .field("panelWalk", &MyUiManager::panelWalk)
                            .field("panelVehicle", &MyUiManager::panelVehicle)
                            .operation("ShowPanelWalkMode", &MyUiManager::ShowPanelWalkMode)
                            .operation("ShowPanelVehicleMode", &MyUiManager::ShowPanelVehicleMode)
                            .operation("ShowDebugMenu", &MyUiManager::ShowDebugMenu)
                            .operation("HideDebugMenu", &MyUiManager::HideDebugMenu)
                            .operation("ToggleDebugMenu", &MyUiManager::ToggleDebugMenu);

void showUiPanel(const Ref<SceneObject>& panel, bool on)
{
    if (SceneObject* p = panel.get())
        p->setActive(on);
}

} // namespace

void MyUiManager::started()
{
    reportUnset({{bool(panelWalk), "panelWalk"}, {bool(panelVehicle), "panelVehicle"}, {bool(panelDebug), "panelDebug"}});
    // Sets all three panels explicitly, whatever active state they were given in the scene.
    ShowPanelWalkMode();
    HideDebugMenu();
}

void MyUiManager::ShowPanelWalkMode()
{
    // Both panels are set on each call, so repeating a mode changes nothing and the two modes
    // cannot overlap.
    showUiPanel(panelWalk, true);
    showUiPanel(panelVehicle, false);
}

void MyUiManager::ShowPanelVehicleMode()
{
    showUiPanel(panelWalk, false);
    showUiPanel(panelVehicle, true);
}

void MyUiManager::ShowDebugMenu() { showUiPanel(panelDebug, true); }

void MyUiManager::HideDebugMenu() { showUiPanel(panelDebug, false); }

// Shown means its own flag: a debug panel under a hidden parent still counts as shown.
void MyUiManager::ToggleDebugMenu()
{
    if (SceneObject* p = panelDebug.get())
        p->setActive(!p->activeSelf());
}

} // namespace torvel
