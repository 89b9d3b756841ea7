#pragma once
// What the game asks of the application: reload the game scene "main", or
// quit. The asks go to the application (AppContext), which acts on them after
// the frame, so the scene that asks finishes its frame whole. The game-over
// panel's buttons ("reloadBtn", "quitBtn") are touch buttons read here, so an
// input script presses them as it presses any other; the operations are also
// offered to bound widgets. Uses tick.
#include "platform/scene/Component.h"

namespace torvel {

class GameSettings final : public Component {
public:
    static constexpr const char* kMainScene = "main";

    void Reload();
    void GameQuit();

protected:
    void tick() override;
};

} // namespace torvel
