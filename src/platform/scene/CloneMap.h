#pragma once
// While an object is copied, maps the originals in its subtree to their copies,
// so that references inside the copy point into the copy and references to the
// outside stay as they were.
#include "platform/core/Ref.h"

#include <map>

namespace torvel {

class SceneObject;
class Component;

class CloneMap {
public:
    void add(const SceneObject& original, SceneObject& copy) { m_objects[&original] = &copy; }
    void add(const Component& original, Component& copy) { m_components[&original] = &copy; }

    SceneObject* copyOf(const SceneObject* original) const;
    Component* copyOf(const Component* original) const;

    template <class T>
    Ref<T> remap(const Ref<T>& original) const;

private:
    std::map<const SceneObject*, SceneObject*> m_objects;
    std::map<const Component*, Component*> m_components;
};

} // namespace torvel
