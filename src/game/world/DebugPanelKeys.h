#pragma once
// Opens the debug tools from play: the touch button "debugBtn" (the HUD's
// Debug button, or its key) shows or hides the debug panel, and "warpBtn"
// warps the player to the next warp point while the panel is shown. Sits
// beside the DebugManager; finds the MyUiManager of the scene. Uses started, tick.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class DebugManager;
class MyUiManager;

class DebugPanelKeys final : public Component {
public:
    Ref<SceneObject> panel;

protected:
    void started() override;
    void tick() override;

private:
    Ref<DebugManager> m_debugManager;
    Ref<MyUiManager> m_uiManager;
};

} // namespace torvel
