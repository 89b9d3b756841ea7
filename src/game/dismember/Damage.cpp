/*
 * Casts a ray and turns what it strikes into a push and limb damage. Both forms of TryFire end in
 * the Ray one, which stores hit and limbScript for TryHit to use. A miss returns early and leaves
 * both as the previous hit set them.
 */
#include "game/dismember/Damage.h"

#include "game/dismember/GenericDismembering.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {

const auto registeredDamage = ComponentType<Damage>("Damage")
                                  .field("damageAmount", &Damage::damageAmount)
                                  .field("forceAmount", &Damage::forceAmount)
                                  .field("canDismember", &Damage::canDismember);

} // namespace

void Damage::TryFire(const Vec3& position, const Vec3& direction) { TryFire(Ray{position, direction}); }

void Damage::TryFire(const Ray& ray)
{
    const std::optional<RaycastHit> found = PhysicsWorld::of(scene()).raycast(ray.origin, ray.direction);
    if (!found)
        return;
    hit = *found;
    SceneObject* struck = hit.object.get();
    GenericDismembering* limb = struck ? struck->getComponent<GenericDismembering>() : nullptr;
    // Emptied when the struck object has no limb script; otherwise TryHit would hurt the limb of
    // an earlier shot.
    limbScript = limb ? limb->ref<GenericDismembering>() : Ref<GenericDismembering>();
    TryHit(ray.direction);
}

void Damage::TryHit(const Vec3& hitDirection)
{
    // Push and damage are independent: a body without a limb script is still pushed, and a limb
    // without a body is still hurt.
    if (RigidBody* body = hit.rigidbody.get())
        TryAddForce(*body, hitDirection * forceAmount);
    if (GenericDismembering* limb = limbScript.get())
        limb->Damage(damageAmount, hitDirection * forceAmount, canDismember);
}

void Damage::TryAddForce(RigidBody& body, const Vec3& force) { body.addForceAtPosition(force, hit.point); }

} // namespace torvel
