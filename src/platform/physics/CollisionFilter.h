#pragma once
// Decides in the broadphase which collision objects may meet: the 32x32 layer
// collision matrix, pairs of colliders switched off from each other, and the
// rule that two objects of which neither moves never meet. Bullet asks it for
// every new overlap of bounding boxes.
#include "platform/physics/PairKeySet.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <cstdint>
#include <utility>

namespace torvel {

struct PhysicsProxy;

class CollisionFilter final : public btOverlapFilterCallback {
public:
    CollisionFilter();

    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
    bool allows(const PhysicsProxy& a, const PhysicsProxy& b) const;

    bool layersCollide(int a, int b) const;
    void setLayersCollide(int a, int b, bool collide);

    // Pairs are kept by proxy id; the world rebuilds them when colliders move
    // between collision objects.
    using ProxyPairs = PairKeySet;
    // Returns the pairs ignored until now.
    ProxyPairs replaceIgnoredProxies(ProxyPairs pairs) { return std::exchange(m_ignoredProxies, std::move(pairs)); }
    const ProxyPairs& ignoredProxies() const { return m_ignoredProxies; }

    static std::uint64_t key(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
    }

private:
    std::array<std::uint32_t, 32> m_collides;  // bit b of row a: layers a and b collide
    ProxyPairs m_ignoredProxies;
};

} // namespace torvel
