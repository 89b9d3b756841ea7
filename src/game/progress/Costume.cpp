/*
 * Shows or hides a list of named model pieces; without a player it does nothing, and repeated
 * names are harmless.
 */
#include "game/progress/Costume.h"

#include "game/frame/SceneObjectExtensions.h"

namespace torvel {

void Costume::SetPiecesVisible(SceneObject* player, const std::vector<std::string>& names, bool isVisible)
{
    if (!player)
        return;
    for (const std::string& name : names)
        if (SceneObject* piece = SceneObjectExtensions::FindDeep(*player, name, true))
            piece->setActive(isVisible);
}

} // namespace torvel
