#pragma once
// One object of the scene: name, tag, layer, its own active flag, a Transform and
// the components it owns. Finding helpers walk the hierarchy in its order: the
// object itself first, then depth-first through children in child order.
#include "platform/core/Ref.h"
#include "platform/core/Value.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace torvel {

class Scene;

namespace detail {

// A final type is matched by its exact type: much cheaper than a dynamic_cast
// that fails through the component hierarchy, which is what most tests of a
// scene-wide search do.
template <class T>
T* componentAs(Component* component)
{
    if constexpr (std::is_final_v<T>)
        return typeid(*component) == typeid(T) ? static_cast<T*>(component) : nullptr;
    else
        return dynamic_cast<T*>(component);
}

} // namespace detail

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *m_scene; }
    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(const std::string& tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);
    bool isRemoved() const { return m_removed; }
    // Path from the scene root, "Parent/Child", used in messages and errors.
    std::string path() const;

    Ref<SceneObject> ref() { return Ref<SceneObject>(weak_from_this()); }

    template <class T, class... A>
    T& addComponent(A&&... args)
    {
        auto component = std::make_shared<T>(std::forward<A>(args)...);
        T& added = *component;
        attach(component);
        return added;
    }
    void attach(std::shared_ptr<Component> component);
    const std::vector<std::shared_ptr<Component>>& components() const { return m_components; }

    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // Appends this object's own components of type T, in their order.
    template <class T>
    void appendComponents(std::vector<T*>& found) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // Appends the components of type T on this object and below, in hierarchy order.
    template <class T>
    void appendComponentsInChildren(std::vector<T*>& found, bool includeInactive) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    bool hasComponent() const { return getComponent<T>() != nullptr; }

    SceneObject* root();
    SceneObject* child(std::size_t index) const;
    std::size_t childCount() const { return m_transform.childCount(); }
    // The first of this object and its descendants, in hierarchy order, named
    // exactly `name`; inactive ones and their subtrees are skipped unless asked.
    SceneObject* findDeep(const std::string& name, bool includeInactive) const;
    // A descendant by a relative path "A/B"; nothing when a step is missing.
    SceneObject* find(const std::string& relativePath) const;

    // Calls the receiver of that name on every enabled component that has one.
    // Returns whether any component received it.
    bool sendMessage(const std::string& name, const Args& args = {});

    // Visits this object and its descendants in hierarchy order; the visitor
    // returns false to stop early.
    template <class F>
    bool visit(F&& visitor, bool includeInactive = true);
    // As visit, for visitors that add, remove and reparent nothing: the child
    // lists are walked as they stand instead of copied at every object.
    template <class F>
    bool visitUnchanged(F&& visitor, bool includeInactive = true) const;

private:
    friend class Scene;
    friend class Transform;
    void refreshActiveInHierarchy(bool parentActive);

    Scene* m_scene;  // the owner of this object
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_removed = false;
    Transform m_transform;
    std::vector<std::shared_ptr<Component>> m_components;
};

template <class T>
T* SceneObject::getComponent() const
{
    for (auto& c : m_components)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->isRemoved())
            return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const
{
    std::vector<T*> found;
    appendComponents(found);
    return found;
}

template <class T>
void SceneObject::appendComponents(std::vector<T*>& found) const
{
    for (auto& c : m_components)
        if (auto* t = detail::componentAs<T>(c.get()); t && !c->isRemoved())
            found.push_back(t);
}

template <class F>
bool SceneObject::visit(F&& visitor, bool includeInactive)
{
    if (!includeInactive && !m_activeInHierarchy)
        return true;
    if (!visitor(*this))
        return false;
    // Copied: a visitor may reparent or add children.
    const auto children = m_transform.children();
    for (SceneObject* c : children)
        if (!c->visit(visitor, includeInactive))
            return false;
    return true;
}

template <class F>
bool SceneObject::visitUnchanged(F&& visitor, bool includeInactive) const
{
    if (!includeInactive && !m_activeInHierarchy)
        return true;
    if (!visitor(const_cast<SceneObject&>(*this)))
        return false;
    for (const SceneObject* c : m_transform.children())
        if (!c->visitUnchanged(visitor, includeInactive))
            return false;
    return true;
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const
{
    T* found = nullptr;
    visitUnchanged(
        [&](const SceneObject& o) {
            found = o.getComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> found;
    appendComponentsInChildren(found, includeInactive);
    return found;
}

template <class T>
void SceneObject::appendComponentsInChildren(std::vector<T*>& found, bool includeInactive) const
{
    visitUnchanged(
        [&](const SceneObject& o) {
            o.appendComponents(found);
            return true;
        },
        includeInactive);
}

template <class T>
T* SceneObject::getComponentInParent() const
{
    for (const SceneObject* o = this; o; o = o->m_transform.parentObject())
        if (T* t = o->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace torvel
