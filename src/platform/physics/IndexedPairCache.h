#pragma once
// Bullet's hashed pair cache, keeping where each proxy's pairs are. To drop or
// clean a proxy's pairs, on every removal and every refresh of a collision
// object, Bullet walks all the pairs of the world: a resting puppet's limbs
// leaving a packed street walked thousands of pairs each. With the index only
// the proxy's own are visited, in the order Bullet's walk would visit them, so
// the pairs end up in the same places and the simulation is unchanged.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <array>
#include <unordered_map>
#include <vector>

namespace torvel {

class CollisionFilter;

class IndexedPairCache final : public btHashedOverlappingPairCache {
public:
    // Installs the filter as Bullet's, and asks it for the cheap part of the
    // verdict before looking the pair up (see addOverlappingPair).
    void filterBy(CollisionFilter& filter);

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // Indices into the pair array of the proxy's pairs, in no order.
    const std::vector<int>& pairsOf(const btBroadphaseProxy* proxy) const;

private:
    // Where pair i is listed in the lists of its first and second proxy.
    using ListPlaces = std::array<int, 2>;

    void list(int pairIndex);
    void unlist(int pairIndex);
    void unlistFrom(const btBroadphaseProxy* proxy, int place);
    void moved(int from, int to);
    const btBroadphaseProxy* proxyOf(int pairIndex, int side);

    const CollisionFilter* m_filter = nullptr;  // the world's, which outlives the pairs' additions
    std::unordered_map<const btBroadphaseProxy*, std::vector<int>> m_pairsOf;
    std::vector<ListPlaces> m_places;
};

} // namespace torvel
