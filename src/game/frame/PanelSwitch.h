#pragma once
// Shows and hides one panel from buttons ("Show", "Hide"): a bound button
// cannot reach a component on the hidden panel itself, so this sits on an
// object that stays shown. No hooks.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class PanelSwitch final : public Component {
public:
    Ref<SceneObject> panel;

    void Show();
    void Hide();
};

} // namespace torvel
