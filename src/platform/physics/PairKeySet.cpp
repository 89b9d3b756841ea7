// The flat table of pair keys: see PairKeySet.h.
#include "platform/physics/PairKeySet.h"

#include <cassert>
#include <utility>

namespace torvel {

std::size_t PairKeySet::home(Key key) const
{
    // Ids run in sequence, so the key's bits are spread before taking the
    // low ones (a 64-bit finaliser).
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key) & (m_slots.size() - 1);
}

void PairKeySet::growFor(std::size_t count)
{
    if (count * 2 <= m_slots.size())
        return;
    std::vector<Key> old = std::exchange(m_slots, std::vector<Key>(m_slots.empty() ? 16 : m_slots.size() * 2, 0));
    m_size = 0;
    for (Key key : old)
        if (key != 0)
            insert(key);
}

bool PairKeySet::insert(Key key)
{
    assert(key != 0);
    growFor(m_size + 1);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (m_slots[i] == key)
            return false;
        if (m_slots[i] == 0) {
            m_slots[i] = key;
            ++m_size;
            return true;
        }
    }
}

bool PairKeySet::contains(Key key) const
{
    if (m_size == 0)
        return false;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(key);; i = (i + 1) & mask) {
        if (m_slots[i] == key)
            return true;
        if (m_slots[i] == 0)
            return false;
    }
}

std::size_t PairKeySet::erase(Key key)
{
    if (m_size == 0)
        return 0;
    const std::size_t mask = m_slots.size() - 1;
    std::size_t hole = home(key);
    while (m_slots[hole] != key) {
        if (m_slots[hole] == 0)
            return 0;
        hole = (hole + 1) & mask;
    }
    // Shift back the keys after it that would no longer be found past the hole.
    for (std::size_t next = (hole + 1) & mask; m_slots[next] != 0; next = (next + 1) & mask) {
        const std::size_t want = home(m_slots[next]);
        const bool between = hole <= next ? (hole < want && want <= next) : (hole < want || want <= next);
        if (!between) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = 0;
    --m_size;
    return 1;
}

} // namespace torvel
