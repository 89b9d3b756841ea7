#pragma once
// Which event hooks anyone on a collider's sides hears, by collider id, in one
// flat table (open addressing, linear probing). Every trigger pair that stays
// asks it for both sides each step, and a crowd keeps thousands of such pairs:
// a node per entry, as the standard maps keep, cost a cache miss or two per
// question. Ids start at 1, so 0 marks a free slot.
// Entries are for live colliders only: ids are never reused, so a table
// indexed by id would grow with every collider the town ever made.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvel {

class HearingTable {
public:
    struct Answer {
        std::uint32_t epoch = 0;  // the world's hearing epoch when it was found
        std::uint8_t hooks = 0;   // bits by Component::Hook
    };

    // Null when the id has no entry.
    Answer* find(std::uint32_t id);
    void assign(std::uint32_t id, Answer answer);
    void erase(std::uint32_t id);
    // Every entry reads as found in no epoch.
    void forgetAll();
    std::size_t size() const { return m_size; }

private:
    struct Slot {
        std::uint32_t id = 0;
        Answer answer;
    };
    std::size_t home(std::uint32_t id) const;
    void growFor(std::size_t count);

    std::vector<Slot> m_slots;  // a power of two long, at most half full
    std::size_t m_size = 0;
};

} // namespace torvel
