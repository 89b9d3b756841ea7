/*
 * Spawns a pooled copy and schedules its return in the template's scene.
 */
#include "game/frame/PooledCopy.h"

#include "platform/routine/DelayedCall.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneObject.h"

namespace torvel::PooledCopy {

SceneObject& make(SceneObject& templateObject, const Vec3& position, const Quat& rotation, float lifeSeconds,
                  SceneObject* parent)
{
    Scene& scene = templateObject.scene();
    SceneObject& copy = ObjectPool::of(scene).spawn(templateObject, position, rotation, parent);
    DelayedCall::after(scene, lifeSeconds, [made = copy.ref()] {
        // The reference reads empty if the copy was removed meanwhile, and a copy already switched
        // off is not given back here.
        if (SceneObject* object = made.get(); object && object->activeSelf())
            ObjectPool::of(object->scene()).giveBack(*object);
    });
    return copy;
}

} // namespace torvel::PooledCopy
