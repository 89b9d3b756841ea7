/*
 * Hands out copies of template objects and reuses those given back. spawn takes an idle copy of
 * the template or clones a new one; giveBack switches the object off, then marks it idle or queues
 * its removal. m_copies keeps a record of each copy until objectRemoved drops it.
 */
#include "platform/scene/ObjectPool.h"

#include "platform/scene/ObjectCloner.h"

namespace torvel {

ObjectPool& ObjectPool::of(Scene& scene)
{
    if (auto* pool = scene.service<ObjectPool>())
        return *pool;
    return scene.addService<ObjectPool>();
}

SceneObject& ObjectPool::spawn(SceneObject& templateObject, const Vec3& position, const Quat& rotation,
                               SceneObject* parent)
{
    for (auto& [copy, pooled] : m_copies) {
        if (!pooled.idle || pooled.templateObject.lock().get() != &templateObject)
            continue;
        auto* object = const_cast<SceneObject*>(copy);
        // Cleared before setActive can run hooks, so a spawn from inside one does not take the
        // same copy.
        pooled.idle = false;
        object->transform().setParent(parent, false);
        object->transform().setPositionAndRotation(position, rotation);
        object->setActive(true);
        return *object;
    }
    SceneObject& made = cloneObject(templateObject.scene(), templateObject, position, rotation, parent);
    m_copies[&made] = Pooled{templateObject.weak_from_this(), false};
    made.setActive(true);
    return made;
}

void ObjectPool::giveBack(SceneObject& object)
{
    auto it = m_copies.find(&object);
    object.setActive(false);
    // With its template gone no spawn could match the copy again, so it is removed instead of
    // kept.
    if (it != m_copies.end() && !it->second.templateObject.expired()) {
        it->second.idle = true;
        return;
    }
    object.scene().remove(object);
}

std::size_t ObjectPool::idleCount(const SceneObject& templateObject) const
{
    std::size_t count = 0;
    for (auto& [copy, pooled] : m_copies)
        if (pooled.idle && pooled.templateObject.lock().get() == &templateObject)
            ++count;
    return count;
}

// The keys are plain pointers; a record left behind would let spawn hand out a freed object.
void ObjectPool::objectRemoved(SceneObject& object) { m_copies.erase(&object); }

} // namespace torvel
