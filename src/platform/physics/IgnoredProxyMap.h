#pragma once
// Which pair of proxies each ignored pair of colliders falls on, kept from one
// change to the next. Colliders move between collision objects all the time in
// a crowd, as puppets' limbs leave the world and come back; mapping every
// ignored pair again for each such move looked up both colliders of tens of
// thousands of pairs. Only the pairs of the colliders that moved are placed
// again here, and a proxy pair stays ignored while any collider pair is on it.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace torvel {

class IgnoredProxyMap {
public:
    using Key = std::uint64_t;

    struct Changes {
        std::vector<Key> nowIgnored;  // sorted
        std::vector<Key> nowAllowed;  // sorted
    };

    // Where the collider pair falls now: 0 for on no pair of proxies (a side
    // has none, both share one, or the pair is no longer ignored).
    void place(Key colliderPair, Key proxyPair);
    // The proxy pairs whose verdict changed since the last call.
    Changes takeChanges();
    bool ignores(Key proxyPair) const { return m_pairsOn.contains(proxyPair); }

private:
    void count(Key proxyPair, int by);

    std::unordered_map<Key, Key> m_placed;               // collider pair -> proxy pair
    std::unordered_map<Key, std::uint32_t> m_pairsOn;    // proxy pair -> collider pairs on it
    std::unordered_map<Key, bool> m_ignoredBefore;       // proxy pairs counted since the last call
};

} // namespace torvel
