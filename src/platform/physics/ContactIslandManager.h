#pragma once
// Bullet's island manager, but bodies join one island only when they touch
// (a contact manifold with points) or share a joint, not whenever their
// bounding boxes overlap. Bullet's own rule keeps a knocked-out ragdoll awake
// as long as any walker's box brushes it, so in a crowd nothing ever slept.
// A body that strikes a sleeping one still wakes it: the strike is a contact
// the step it happens. Used by PhysicsDynamicsWorld in place of the default.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace torvel {

class ContactIslandManager final : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* world) override;

private:
    void uniteTouching(btDispatcher& dispatcher);
};

} // namespace torvel
