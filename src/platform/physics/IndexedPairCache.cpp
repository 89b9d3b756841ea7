#include "platform/physics/IndexedPairCache.h"

#include "platform/physics/CollisionFilter.h"

#include <algorithm>

namespace torvel {

namespace {

// Above this many pairs a proxy's pairs are dropped by Bullet's own walk:
// taking the lowest index each time costs the square of the count.
constexpr std::size_t kWalkAbovePairs = 64;

const std::vector<int> kNoPairs;

} // namespace

void IndexedPairCache::filterBy(CollisionFilter& filter)
{
    m_filter = &filter;
    setOverlapFilterCallback(&filter);
}

// The broadphase finds every pair of a moving volume again whenever the volume
// leaves its bounds in the tree: a walking person's sight finds dozens a step.
// A pair already there is passed back without the look at the ignored pairs;
// Bullet's callers throw the answer away, and nothing is added or kept
// otherwise than before.
btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1)
{
    if (m_filter) {
        if (!m_filter->mayMeet(*proxy0, *proxy1))
            return nullptr;
        if (btBroadphasePair* known = findPair(proxy0, proxy1))
            return known;
    }
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() != before)
        list(before);  // a new pair goes to the end of the array
    return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher)
{
    const btBroadphasePair* pair = findPair(proxy0, proxy1);
    if (!pair)
        return btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    const int index = static_cast<int>(pair - getOverlappingPairArrayPtr());
    const int last = getNumOverlappingPairs() - 1;
    unlist(index);
    void* userInfo = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // Bullet fills the hole with the last pair.
    if (index != last)
        moved(last, index);
    m_places.pop_back();
    return userInfo;
}

void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    if (pairsOf(proxy).size() > kWalkAbovePairs) {
        btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
        return;
    }
    // Bullet's walk goes up the array and removes each pair of the proxy it
    // meets, the last pair taking its place: always the lowest index left.
    for (const std::vector<int>* left = &pairsOf(proxy); !left->empty(); left = &pairsOf(proxy)) {
        const btBroadphasePair& pair = getOverlappingPairArray()[*std::min_element(left->begin(), left->end())];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
    }
}

void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher)
{
    // Cleaning moves no pair; in Bullet's order, so that the freed algorithms
    // go back to the pool in the same order too.
    std::vector<int> indices = pairsOf(proxy);
    std::sort(indices.begin(), indices.end());
    for (int i : indices)
        cleanOverlappingPair(getOverlappingPairArray()[i], dispatcher);
}

const std::vector<int>& IndexedPairCache::pairsOf(const btBroadphaseProxy* proxy) const
{
    const auto it = m_pairsOf.find(proxy);
    return it == m_pairsOf.end() ? kNoPairs : it->second;
}

void IndexedPairCache::list(int pairIndex)
{
    ListPlaces places{};
    for (int side = 0; side < 2; ++side) {
        std::vector<int>& pairs = m_pairsOf[proxyOf(pairIndex, side)];
        places[side] = static_cast<int>(pairs.size());
        pairs.push_back(pairIndex);
    }
    m_places.push_back(places);
}

void IndexedPairCache::unlist(int pairIndex)
{
    for (int side = 0; side < 2; ++side)
        unlistFrom(proxyOf(pairIndex, side), m_places[pairIndex][side]);
}

void IndexedPairCache::unlistFrom(const btBroadphaseProxy* proxy, int place)
{
    const auto it = m_pairsOf.find(proxy);
    std::vector<int>& pairs = it->second;
    const int movedPair = pairs.back();
    pairs[place] = movedPair;
    pairs.pop_back();
    if (place < static_cast<int>(pairs.size()))
        m_places[movedPair][proxyOf(movedPair, 0) == proxy ? 0 : 1] = place;
    // The entry goes with the last pair, so a freed proxy's address, when
    // Bullet hands it out again, starts from nothing.
    if (pairs.empty())
        m_pairsOf.erase(it);
}

void IndexedPairCache::moved(int from, int to)
{
    m_places[to] = m_places[from];
    for (int side = 0; side < 2; ++side)
        m_pairsOf[proxyOf(to, side)][m_places[to][side]] = to;
}

const btBroadphaseProxy* IndexedPairCache::proxyOf(int pairIndex, int side)
{
    const btBroadphasePair& pair = getOverlappingPairArray()[pairIndex];
    return side == 0 ? pair.m_pProxy0 : pair.m_pProxy1;
}

} // namespace torvel
