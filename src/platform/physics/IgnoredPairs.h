#pragma once
// The pairs of colliders switched off from each other, by collider id, with
// each collider's partners beside them: a collider leaving the world takes
// its own pairs along without a walk of every pair. Resting puppets' limbs
// come and go by the hundred in a crowd, and each limb had walked them all.
#include "platform/physics/PairKeySet.h"
#include "platform/physics/PairTracker.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace torvel {

class IgnoredPairs {
public:
    // Both true when the set changed.
    bool insert(std::uint32_t a, std::uint32_t b);
    bool erase(std::uint32_t a, std::uint32_t b);
    // Removes every pair of the collider; true when it had any.
    bool eraseAllOf(std::uint32_t id);

    bool contains(PairTracker::Key key) const { return m_pairs.contains(key); }
    // True when the collider is in any pair.
    bool involves(std::uint32_t id) const { return m_partners.contains(id); }
    // The colliders the collider is switched off from, in no particular order.
    const std::vector<std::uint32_t>& partnersOf(std::uint32_t id) const;
    void prefetch(PairTracker::Key key) const { m_pairs.prefetch(key); }
    bool empty() const { return m_pairs.empty(); }
    std::size_t size() const { return m_pairs.size(); }
    // In no particular order.
    PairKeySet::const_iterator begin() const { return m_pairs.begin(); }
    PairKeySet::const_iterator end() const { return m_pairs.end(); }

private:
    void unlistPartner(std::uint32_t id, std::uint32_t partner);

    PairKeySet m_pairs;  // looked up for every trigger pair
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> m_partners;
};

} // namespace torvel
