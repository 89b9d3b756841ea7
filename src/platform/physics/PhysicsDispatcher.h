#pragma once
// Bullet's dispatcher with our near callback: a pair in which either side is a
// trigger volume is handed to the world's trigger test and never gets Bullet's
// full contact generation (a manifold per pair, points, the solver's interest),
// which otherwise costs as much as a solid pair for every object inside a volume.
// The trigger pairs of one dispatch are gathered and tested after Bullet's own
// pass, still within it (so with the same placements): the test then reads
// ahead of itself, where one pair at a time it waited on memory for each.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <functional>
#include <vector>

namespace torvel {

struct PhysicsProxy;

class PhysicsDispatcher final : public btCollisionDispatcher {
public:
    using TriggerPairFn = std::function<void(const btCollisionObject&, const btCollisionObject&)>;

    PhysicsDispatcher(btCollisionConfiguration& configuration, TriggerPairFn onTriggerPair);

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;

private:
    struct TriggerPair {
        const btCollisionObject* a;
        const btCollisionObject* b;
        const PhysicsProxy* proxyA;
        const PhysicsProxy* proxyB;
    };

    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    void testTriggerPairs();

    TriggerPairFn m_onTriggerPair;
    std::vector<TriggerPair> m_triggerPairs;  // this dispatch's, in Bullet's order
};

} // namespace torvel
