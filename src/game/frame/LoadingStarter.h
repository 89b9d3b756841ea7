#pragma once
// The boot scene's one job: as soon as it starts, ask the GameSettings on its
// object to load the game scene behind the loading bar, so the game opens on
// the bar rather than on a frozen window. Uses started.
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class LoadingStarter final : public Component {
public:
    std::string sceneName = "main";

protected:
    void started() override;
};

} // namespace torvel
