/*
 * Both lookups give null for anything outside the copied subtree, and for a null original, since
 * add() takes only references.
 */
#include "platform/scene/CloneMap.h"

namespace torvel {

SceneObject* CloneMap::copyOf(const SceneObject* original) const
{
    auto it = m_objects.find(original);
    return it == m_objects.end() ? nullptr : it->second;
}

Component* CloneMap::copyOf(const Component* original) const
{
    auto it = m_components.find(original);
    return it == m_components.end() ? nullptr : it->second;
}

} // namespace torvel
