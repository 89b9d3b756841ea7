#pragma once
// The search helpers of SceneObjectExtensions, started at a component's object.
#include "game/frame/SceneObjectExtensions.h"

namespace torvel {

class ComponentExtensions {
public:
    static SceneObject* FindDeep(Component& self, const std::string& name, bool includeInactive)
    {
        return SceneObjectExtensions::FindDeep(self.object(), name, includeInactive);
    }
};

} // namespace torvel
