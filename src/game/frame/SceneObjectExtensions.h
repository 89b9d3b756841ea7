#pragma once
// Search helpers usable on any scene object or component.
#include "platform/scene/SceneObject.h"

#include <string>

namespace torvel {

class SceneObjectExtensions {
public:
    // The first object named exactly `name` among self and its descendants, in
    // hierarchy order; inactive ones are skipped (with their subtrees) unless asked.
    static SceneObject* FindDeep(SceneObject& self, const std::string& name, bool includeInactive);

    template <class T>
    static bool HasComponent(const SceneObject& self)
    {
        return self.hasComponent<T>();
    }
};

} // namespace torvel
