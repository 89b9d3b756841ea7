/*
 * Keeps clearForCamera switched on for whatever is within clearRadius of this object, and off
 * again once it is out of reach. Each lateTick gathers the owners of the touched colliders and
 * compares them with m_cleared, the list from the frame before. Only the differences are switched,
 * so m_cleared must always name exactly what is switched on.
 */
#include "game/player/CameraClearance.h"

#include "game/combat/AlternativeHealthManager.h"
#include "game/combat/HealthManager.h"
#include "platform/anim/BodySegment.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace torvel {
namespace {

const auto registeredCameraClearance = ComponentType<CameraClearance>("CameraClearance")
                                           .layerMaskField("clearLayers", &CameraClearance::clearLayers)
                                           .field("clearRadius", &CameraClearance::clearRadius);

// The character a touched collider belongs to: its health sits on the root.
SceneObject& ownerOf(SceneObject& touched)
{
    // HealthManager is looked for first, then the alternative one. An object with neither counts
    // as its own owner.
    if (auto* health = touched.getComponentInParent<HealthManager>())
        return health->object();
    if (auto* health = touched.getComponentInParent<AlternativeHealthManager>())
        return health->object();
    return touched;
}

bool holds(const std::vector<Ref<SceneObject>>& list, const SceneObject& object)
{
    return std::any_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == &object; });
}

} // namespace

void CameraClearance::lateTick()
{
    std::vector<Ref<SceneObject>> inReach = objectsInReach();
    // If m_cleared holds A and B and now B and C are in reach, A is switched off, C on, and B is
    // not touched. The list is replaced only after both loops, since both compare against the old
    // one.
    for (Ref<SceneObject>& was : m_cleared)
        if (SceneObject* object = was.get(); object && !holds(inReach, *object))
            clear(*object, false);
    for (Ref<SceneObject>& now : inReach)
        if (SceneObject* object = now.get(); object && !holds(m_cleared, *object))
            clear(*object, true);
    m_cleared = std::move(inReach);
}

void CameraClearance::disabled()
{
    // lateTick no longer runs once this is disabled, so anything still switched on would stay that
    // way.
    for (Ref<SceneObject>& was : m_cleared)
        if (SceneObject* object = was.get())
            clear(*object, false);
    m_cleared.clear();
}

std::vector<Ref<SceneObject>> CameraClearance::objectsInReach()
{
    std::vector<Ref<SceneObject>> owners;
    // An empty layer mask turns the feature off without a physics query; lateTick then releases
    // whatever was still held.
    if (clearLayers == 0)
        return owners;
    const auto touched = PhysicsWorld::of(scene()).overlapSphere(transform().position(), clearRadius,
                                                                 static_cast<std::uint32_t>(clearLayers));
    for (const Ref<Collider>& collider : touched) {
        if (Collider* c = collider.get()) {
            SceneObject& owner = ownerOf(c->object());
            // A character with several colliders in the sphere is listed once, so it is switched
            // once.
            if (!holds(owners, owner))
                owners.push_back(owner.ref());
        }
    }
    return owners;
}

void CameraClearance::clear(SceneObject& owner, bool on)
{
    for (MeshRenderer* renderer : owner.getComponentsInChildren<MeshRenderer>(true))
        renderer->clearForCamera(on);
    for (BodySegment* segment : owner.getComponentsInChildren<BodySegment>(true))
        segment->clearForCamera(on);
}

} // namespace torvel
