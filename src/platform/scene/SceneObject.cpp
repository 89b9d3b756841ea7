/*
 * Keeps an object's active state, its components and the lookups through the tree around it.
 * Activity flows downwards: setActive() changes the object's own flag, and
 * refreshActiveInHierarchy() works out the effective one for it and its descendants, telling the
 * scene of each change. Parent and child links are held by the Transform, which the path and
 * search methods walk.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

#include <cassert>

namespace torvel {

SceneObject::SceneObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_transform(*this)
{
}

void SceneObject::setLayer(int layer)
{
    // A layer out of range is ignored and the old one stays.
    if (layer >= 0 && layer < Scene::kLayerCount)
        m_layer = layer;
}

void SceneObject::setActive(bool active)
{
    if (m_activeSelf == active || m_removed)
        return;
    m_activeSelf = active;
    SceneObject* parent = m_transform.parentObject();
    // A root has no parent to switch it off, so it is treated as having an active one.
    refreshActiveInHierarchy(parent ? parent->activeInHierarchy() : true);
}

void SceneObject::refreshActiveInHierarchy(bool parentActive)
{
    const bool now = parentActive && m_activeSelf && !m_removed;
    if (now != m_activeInHierarchy) {
        // Stored before the scene is told, so hooks that ask see the new state. A child under an
        // inactive parent keeps its own flag and comes back with the parent.
        m_activeInHierarchy = now;
        m_scene->activityChanged(*this);
    }
    // Copied: a hook run above may reparent children.
    const auto children = m_transform.children();
    // Reads the member, not `now`, because a hook may have switched this object again in the
    // meantime.
    for (SceneObject* c : children)
        c->refreshActiveInHierarchy(m_activeInHierarchy);
}

std::string SceneObject::path() const
{
    std::string p = m_name;
    for (SceneObject* o = m_transform.parentObject(); o; o = o->transform().parentObject())
        p = o->name() + "/" + p;
    return p;
}

void SceneObject::attach(std::shared_ptr<Component> component)
{
    // A component belongs to one object for good; attaching it twice trips this in debug builds.
    assert(component && !component->m_object);
    component->m_object = this;
    if (!component->m_type)
        component->m_type = TypeRegistry::instance().byType(typeid(*component));
    // Listed before the scene is told, so the component can already be found from there.
    m_components.push_back(component);
    m_scene->componentAttached(*component);
}

SceneObject* SceneObject::root()
{
    SceneObject* o = this;
    while (SceneObject* p = o->transform().parentObject())
        o = p;
    return o;
}

SceneObject* SceneObject::child(std::size_t index) const
{
    const auto& children = m_transform.children();
    return index < children.size() ? children[index] : nullptr;
}

SceneObject* SceneObject::findDeep(const std::string& name, bool includeInactive) const
{
    SceneObject* found = nullptr;
    const_cast<SceneObject*>(this)->visit(
        [&](SceneObject& o) {
            if (o.name() == name)
                found = &o;
            return found == nullptr;
        },
        includeInactive);
    return found;
}

SceneObject* SceneObject::find(const std::string& relativePath) const
{
    const SceneObject* at = this;
    std::size_t begin = 0;
    // For "A/B" the steps are "A" (0 to 1) and "B" (2 to 3); begin is then 4, past the size 3, and
    // the loop ends. Among children of the same name the first is followed, with no return to try
    // another. An empty path looks for a child with an empty name.
    while (at && begin <= relativePath.size()) {
        const std::size_t end = std::min(relativePath.find('/', begin), relativePath.size());
        const std::string step = relativePath.substr(begin, end - begin);
        const SceneObject* next = nullptr;
        for (SceneObject* c : at->transform().children())
            if (c->name() == step) {
                next = c;
                break;
            }
        at = next;
        begin = end + 1;
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::sendMessage(const std::string& name, const Args& args)
{
    bool received = false;
    // Copied: a receiver may add components to this object.
    const auto components = m_components;
    for (auto& c : components) {
        // Asked at each turn, so a component that an earlier receiver disabled is skipped.
        if (!c->isActiveAndEnabled())
            continue;
        const TypeInfo* type = c->typeInfo();
        if (const OperationInfo* op = type ? type->operation(name) : nullptr) {
            op->invoke(*c, args);
            received = true;
        }
    }
    return received;
}

} // namespace torvel
