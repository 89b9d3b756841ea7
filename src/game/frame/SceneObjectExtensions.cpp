/*
 * Forwards a named search to the scene object's own method.
 */
#include "game/frame/SceneObjectExtensions.h"

namespace torvel {

SceneObject* SceneObjectExtensions::FindDeep(SceneObject& self, const std::string& name, bool includeInactive)
{
    return self.findDeep(name, includeInactive);
}

} // namespace torvel
