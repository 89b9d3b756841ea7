// The flat table of what colliders' sides hear: see HearingTable.h.
#include "platform/physics/HearingTable.h"

#include <cassert>
#include <utility>

namespace torvel {

// The mask stands in for a modulo because the length is a power of two. The table must have slots
// by now, so callers test m_size or grow first.
std::size_t HearingTable::home(std::uint32_t id) const
{
    // Ids run in sequence: a multiplicative hash spreads neighbours apart.
    return static_cast<std::size_t>((id * 0x9e3779b97f4a7c15ull) >> 20) & (m_slots.size() - 1);
}

void HearingTable::growFor(std::size_t count)
{
    // With 64 slots the 32nd entry still fits and the 33rd doubles the table. The free slots are
    // what ends a probe.
    if (count * 2 <= m_slots.size())
        return;
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(m_slots.empty() ? 64 : m_slots.size() * 2));
    m_size = 0;
    for (const Slot& slot : old)
        if (slot.id != 0)
            assign(slot.id, slot.answer);
}

// The pointer lasts only until an assign that grows the table or an erase that shifts entries.
HearingTable::Answer* HearingTable::find(std::uint32_t id)
{
    if (m_size == 0)
        return nullptr;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(id);; i = (i + 1) & mask) {
        if (m_slots[i].id == id)
            return &m_slots[i].answer;
        if (m_slots[i].id == 0)
            return nullptr;
    }
}

void HearingTable::assign(std::uint32_t id, Answer answer)
{
    assert(id != 0);
    if (Answer* known = find(id)) {
        *known = answer;
        return;
    }
    growFor(m_size + 1);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = home(id);
    while (m_slots[i].id != 0)
        i = (i + 1) & mask;
    m_slots[i] = Slot{id, answer};
    ++m_size;
}

void HearingTable::erase(std::uint32_t id)
{
    if (m_size == 0)
        return;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = home(id);
    while (m_slots[hole].id != id) {
        if (m_slots[hole].id == 0)
            return;
        hole = (hole + 1) & mask;
    }
    // Shift back the entries after it that would no longer be found past the hole.
    for (std::size_t next = (hole + 1) & mask; m_slots[next].id != 0; next = (next + 1) & mask) {
        const std::size_t want = home(m_slots[next].id);
        // True when the entry's home lies after the hole, so it can stay. The second form handles
        // wrapping: with 64 slots, hole 62 and next 1, home 63 stays but home 60 moves.
        const bool between = hole <= next ? (hole < want && want <= next) : (hole < want || want <= next);
        if (!between) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = Slot{};
    --m_size;
}

// Ids stay in their slots, so probing still works and the size is unchanged.
void HearingTable::forgetAll()
{
    for (Slot& slot : m_slots)
        slot.answer.epoch = 0;
}

} // namespace torvel
