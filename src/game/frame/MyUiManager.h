#pragma once
// Switches the on-screen button panels: the walking buttons or the driving
// buttons, and the debug menu. Starts in walk mode with the debug menu hidden.
// The debug operations are bound to buttons by name. Uses started.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class MyUiManager final : public Component {
public:
    Ref<SceneObject> panelDebug;
    Ref<SceneObject> panelWalk;
    Ref<SceneObject> panelVehicle;

    void ShowPanelWalkMode();
    void ShowPanelVehicleMode();
    void ShowDebugMenu();
    void HideDebugMenu();
    void ToggleDebugMenu();

protected:
    void started() override;
};

} // namespace torvel
