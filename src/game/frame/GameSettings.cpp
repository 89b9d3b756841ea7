#include "game/frame/GameSettings.h"

#include "platform/core/AppContext.h"
#include "platform/input/TouchControlNames.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredGameSettings = ComponentType<GameSettings>("GameSettings")
                            .operation("Reload", &GameSettings::Reload)
                            .operation("GameQuit", &GameSettings::GameQuit);
}

void GameSettings::tick()
{
    if (TouchControls::GetButtonDown(touch::kReloadBtn))
        Reload();
    if (TouchControls::GetButtonDown(touch::kQuitBtn))
        GameQuit();
}

void GameSettings::Reload() { AppContext::current().requestScene(kMainScene); }

void GameSettings::GameQuit() { AppContext::current().requestQuit(); }

} // namespace torvel
