#pragma once
// The set of touching pairs of colliders from one step to the next, keyed by
// the colliders' registration ids (never by pointers, which may die while the
// events are delivered). A collider that goes away is forgotten silently: its
// pairs end without a leave event, and a later touch begins anew.
#include <cstdint>
#include <vector>

namespace torvel {

class PairTracker {
public:
    using Key = std::uint64_t;

    struct Changes {
        std::vector<Key> began;
        std::vector<Key> stayed;
        std::vector<Key> ended;
    };

    static Key key(std::uint32_t a, std::uint32_t b)
    {
        return a < b ? (Key(a) << 32) | b : (Key(b) << 32) | a;
    }
    static std::uint32_t low(Key k) { return static_cast<std::uint32_t>(k >> 32); }
    static std::uint32_t high(Key k) { return static_cast<std::uint32_t>(k & 0xFFFFFFFFu); }

    // Takes this step's pairs (any order, repeats allowed); gives the changes in
    // key order, so delivery is the same from run to run.
    Changes advance(std::vector<Key> now);
    void forget(std::uint32_t id);
    // Takes back pairs the last advance found new: they are neither current
    // nor begun.
    void takeBack(Changes& changes, const std::vector<Key>& begunInError);
    bool contains(Key k) const;
    const std::vector<Key>& current() const { return m_current; }

private:
    std::vector<Key> m_current;  // sorted, unique
};

} // namespace torvel
