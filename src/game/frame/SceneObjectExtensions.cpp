#include "game/frame/SceneObjectExtensions.h"

namespace torvel {

SceneObject* SceneObjectExtensions::FindDeep(SceneObject& self, const std::string& name, bool includeInactive)
{
    SceneObject* found = nullptr;
    self.visit(
        [&](SceneObject& o) {
            if (o.name() == name)
                found = &o;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

} // namespace torvel
