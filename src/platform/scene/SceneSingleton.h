#pragma once
// A component type of which one instance per scene registers itself with its
// scene when it is created, and is reached through T::instance(): the instance
// in the current scene (Scene::current), so a scene loading beside the one in
// front never hands its own to the other. The handle reads empty once that
// instance is removed; a later one in the same scene replaces it. Derived
// types that override created() call SceneSingleton<T>::created() first.
#include "platform/scene/Component.h"
#include "platform/scene/Scene.h"

#include <typeindex>

namespace torvel {

template <class T>
class SceneSingleton : public Component {
public:
    static T* instance()
    {
        const Scene* scene = Scene::current();
        return scene ? scene->singleton<T>() : nullptr;
    }

protected:
    void created() override { this->scene().setSingleton(std::type_index(typeid(T)), *this); }
};

} // namespace torvel
