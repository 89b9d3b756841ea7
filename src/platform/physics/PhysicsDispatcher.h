#pragma once
// Bullet's dispatcher with our near callback: a pair in which either side is a
// trigger volume is handed to the world's trigger test and never gets Bullet's
// full contact generation (a manifold per pair, points, the solver's interest),
// which otherwise costs as much as a solid pair for every object inside a volume.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <functional>

namespace torvel {

class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    using TriggerPairFn = std::function<void(const btCollisionObject&, const btCollisionObject&)>;

    PhysicsDispatcher(btCollisionConfiguration& configuration, TriggerPairFn onTriggerPair);

private:
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    TriggerPairFn m_onTriggerPair;
};

} // namespace torvel
