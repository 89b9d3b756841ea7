/*
 * Passes its scene name at start to the GameSettings on the same object; if there is none, it
 * reports that and starts no load.
 */
#include "game/frame/LoadingStarter.h"

#include "game/frame/GameSettings.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {
const auto registeredLoadingStarter =
    ComponentType<LoadingStarter>("LoadingStarter").field("sceneName", &LoadingStarter::sceneName);
}

void LoadingStarter::started()
{
    if (GameSettings* settings = object().getComponent<GameSettings>())
        settings->StartLoading(sceneName);
    else
        reportUnresolved("GameSettings on its object");
}

} // namespace torvel
