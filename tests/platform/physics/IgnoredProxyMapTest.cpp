#include "platform/physics/IgnoredProxyMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

namespace torvel {
namespace {

std::set<IgnoredProxyMap::Key> proxyPairsOf(const std::map<IgnoredProxyMap::Key, IgnoredProxyMap::Key>& placed)
{
    std::set<IgnoredProxyMap::Key> on;
    for (const auto& [colliderPair, proxyPair] : placed)
        if (proxyPair != 0)
            on.insert(proxyPair);
    return on;
}

// Collider pairs moved at random over a few proxy pairs, several on one, and
// checked against the proxy pairs recomputed from scratch: a count out of
// step would let a proxy pair collide while a collider pair still lies on
// it, or report a change that is none.
TEST(IgnoredProxyMap, ReportsWhatARecomputationWouldFindChanged)
{
    std::mt19937 random(5);
    std::uniform_int_distribution<IgnoredProxyMap::Key> colliderPair(1, 8);
    std::uniform_int_distribution<IgnoredProxyMap::Key> proxyPair(0, 4);  // 0: on none
    IgnoredProxyMap map;
    std::map<IgnoredProxyMap::Key, IgnoredProxyMap::Key> placed;
    std::set<IgnoredProxyMap::Key> before;
    int changed = 0;
    for (int round = 0; round < 400; ++round) {
        for (int moves = random() % 5; moves > 0; --moves) {
            const IgnoredProxyMap::Key pair = colliderPair(random);
            const IgnoredProxyMap::Key proxies = proxyPair(random);
            map.place(pair, proxies);
            placed[pair] = proxies;
        }
        const std::set<IgnoredProxyMap::Key> now = proxyPairsOf(placed);
        std::vector<IgnoredProxyMap::Key> nowIgnored;
        std::vector<IgnoredProxyMap::Key> nowAllowed;
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(), std::back_inserter(nowIgnored));
        std::set_difference(before.begin(), before.end(), now.begin(), now.end(), std::back_inserter(nowAllowed));
        const IgnoredProxyMap::Changes changes = map.takeChanges();
        ASSERT_EQ(changes.nowIgnored, nowIgnored) << "round " << round;
        ASSERT_EQ(changes.nowAllowed, nowAllowed) << "round " << round;
        for (IgnoredProxyMap::Key p = 1; p <= 4; ++p)
            ASSERT_EQ(map.ignores(p), now.contains(p)) << "round " << round;
        changed += !nowIgnored.empty() || !nowAllowed.empty();
        before = now;
    }
    EXPECT_GT(changed, 50);
}

} // namespace
} // namespace torvel
