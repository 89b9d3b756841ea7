#pragma once
// Decides in the broadphase which collision objects may meet: the 32x32 layer
// collision matrix, pairs of colliders switched off from each other, and the
// rule that two objects of which neither moves never meet. Bullet asks it for
// every new overlap of bounding boxes.
#include "platform/physics/PairKeySet.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <cstdint>

namespace torvel {

struct PhysicsProxy;

class CollisionFilter final : public btOverlapFilterCallback {
public:
    CollisionFilter();

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    bool allows(const PhysicsProxy& a, const PhysicsProxy& b) const;
    // The verdict without the ignored pairs, which fill a table far larger
    // than the caches: all a pair that is already there needs, as the world
    // takes out a pair as soon as it becomes ignored.
    bool mayMeet(const btBroadphaseProxy& proxy0, const btBroadphaseProxy& proxy1) const;

    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    // Pairs are kept by proxy id; the world maps them again when colliders
    // move between collision objects.
    void setProxyPairIgnored(std::uint64_t proxyPair, bool ignored)
    {
        if (ignored)
            m_ignoredProxies.insert(proxyPair);
        else
            m_ignoredProxies.erase(proxyPair);
    }

    static std::uint64_t key(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
    }

private:
    static bool helpersMeet(const btBroadphaseProxy& proxy0, const btBroadphaseProxy& proxy1);
    bool meet(const PhysicsProxy& a, const PhysicsProxy& b) const;

    std::array<std::uint32_t, 32> m_collides;  // bit b of row a: layers a and b collide
    PairKeySet m_ignoredProxies;
};

} // namespace torvel
