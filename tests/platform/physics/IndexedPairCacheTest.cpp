#include "platform/physics/IndexedPairCache.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace torvel {
namespace {

// One broadphase over a given pair cache, driven by the same moves as another.
struct BroadphaseOver {
    explicit BroadphaseOver(btOverlappingPairCache& cache) : broadphase(&cache), dispatcher(&configuration) {}
    // The broadphase frees only the proxies destroyed through it.
    ~BroadphaseOver()
    {
        for (btBroadphaseProxy* proxy : proxies)
            if (proxy)
                broadphase.destroyProxy(proxy, &dispatcher);
    }

    btDefaultCollisionConfiguration configuration;
    btDbvtBroadphase broadphase;
    btCollisionDispatcher dispatcher;
    std::vector<btBroadphaseProxy*> proxies;  // null once destroyed
};

btVector3 randomCorner(std::mt19937& random)
{
    std::uniform_real_distribution<float> at(0.0f, 6.0f);
    return {at(random), at(random), at(random)};
}

std::vector<std::pair<int, int>> pairIdsOf(btOverlappingPairCache& cache)
{
    std::vector<std::pair<int, int>> ids;
    for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
        ids.emplace_back(pair.m_pProxy0->m_uniqueId, pair.m_pProxy1->m_uniqueId);
    }
    return ids;
}

std::vector<int> pairsFoundByHand(btOverlappingPairCache& cache, const btBroadphaseProxy* proxy)
{
    std::vector<int> indices;
    for (int i = 0; i < cache.getNumOverlappingPairs(); ++i) {
        const btBroadphasePair& pair = cache.getOverlappingPairArray()[i];
        if (pair.m_pProxy0 == proxy || pair.m_pProxy1 == proxy)
            indices.push_back(i);
    }
    return indices;
}

std::vector<int> sorted(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    return indices;
}

// Proxies are made, moved, cleaned and destroyed at random, with and without
// pairs, beside a broadphase over Bullet's own cache. The pairs must come out
// the same and in the same order, and each proxy's index must list exactly
// its pairs. One proxy spans half the space, so that a proxy with many pairs is
// destroyed too.
TEST(IndexedPairCache, KeepsBulletsPairsInTheirOrderAndIndexesEachProxysOwn)
{
    IndexedPairCache indexed;
    btHashedOverlappingPairCache plain;
    BroadphaseOver withIndex(indexed);
    BroadphaseOver withBullets(plain);
    std::mt19937 random(5);
    int destroyedWithPairs = 0;
    int destroyedAlone = 0;
    for (BroadphaseOver* side : {&withIndex, &withBullets})
        side->proxies.push_back(side->broadphase.createProxy(btVector3(-1, -1, -1), btVector3(3, 8, 8), 0, nullptr,
                                                             1, -1, &side->dispatcher));
    for (int step = 0; step < 800; ++step) {
        const bool last = step == 799;
        // 0 and 4 make a proxy, so that the crowd grows.
        const unsigned action = last ? 3 : random() % 5;
        const btVector3 low = randomCorner(random);
        const btVector3 high = low + btVector3(1, 1, 1);
        const std::size_t others = withIndex.proxies.size() - 1;
        const std::size_t pick = last ? 0 : (others ? 1 + random() % others : 0);
        if (last) {
            ASSERT_GT(indexed.pairsOf(withIndex.proxies[0]).size(), 64u);
        }
        for (BroadphaseOver* side : {&withIndex, &withBullets}) {
            if (!last && (action == 0 || action == 4 || pick == 0)) {
                side->proxies.push_back(
                    side->broadphase.createProxy(low, high, 0, nullptr, 1, -1, &side->dispatcher));
                continue;
            }
            btBroadphaseProxy*& proxy = side->proxies[pick];
            if (!proxy)
                continue;
            if (action == 1) {
                side->broadphase.setAabb(proxy, low, high, &side->dispatcher);
            } else if (action == 2) {
                side->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &side->dispatcher);
            } else {
                if (side == &withIndex)
                    ++(indexed.pairsOf(proxy).empty() ? destroyedAlone : destroyedWithPairs);
                side->broadphase.destroyProxy(proxy, &side->dispatcher);
                proxy = nullptr;
            }
        }
        withIndex.broadphase.calculateOverlappingPairs(&withIndex.dispatcher);
        withBullets.broadphase.calculateOverlappingPairs(&withBullets.dispatcher);
        ASSERT_EQ(pairIdsOf(indexed), pairIdsOf(plain)) << "step " << step;
        for (const btBroadphaseProxy* proxy : withIndex.proxies) {
            if (proxy) {
                ASSERT_EQ(sorted(indexed.pairsOf(proxy)), pairsFoundByHand(indexed, proxy)) << "step " << step;
            }
        }
    }
    EXPECT_GT(destroyedWithPairs, 10);
    EXPECT_GT(destroyedAlone, 3);
    EXPECT_GT(indexed.getNumOverlappingPairs(), 10);
    EXPECT_EQ(withIndex.proxies[0], nullptr) << "the spanning proxy, destroyed last";
}

} // namespace
} // namespace torvel
