#pragma once
// A set of pair keys (two 32-bit ids in one 64-bit word, as PairTracker and
// CollisionFilter make them) in one flat table, open addressing with linear
// probing. The physics step looks up the ignored pairs for every overlap the
// broadphase finds and every trigger pair it settles; a node per key, as the
// standard sets keep, costs a cache miss or two per lookup there.
// Ids start at 1, so no key is 0: 0 marks a free slot.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

namespace torvel {

class PairKeySet {
public:
    using Key = std::uint64_t;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Key;
        using difference_type = std::ptrdiff_t;
        using pointer = const Key*;
        using reference = Key;

        const_iterator(const Key* at, const Key* end) : m_at(at), m_end(end) { skipFree(); }
        Key operator*() const { return *m_at; }
        const_iterator& operator++()
        {
            ++m_at;
            skipFree();
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_at == other.m_at; }

    private:
        void skipFree()
        {
            while (m_at != m_end && *m_at == 0)
                ++m_at;
        }
        const Key* m_at;
        const Key* m_end;
    };

    // True when the key was not there yet.
    bool insert(Key key);
    // How many were removed: 0 or 1.
    std::size_t erase(Key key);
    bool contains(Key key) const;
    // Asks for the memory a lookup of the key will read first.
    void prefetch(Key key) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[home(key)]);
    }
    template <class Predicate>
    std::size_t eraseIf(Predicate&& remove);

    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }
    const_iterator begin() const { return {m_slots.data(), m_slots.data() + m_slots.size()}; }
    const_iterator end() const { return {m_slots.data() + m_slots.size(), m_slots.data() + m_slots.size()}; }

private:
    std::size_t home(Key key) const;
    void growFor(std::size_t count);

    std::vector<Key> m_slots;  // a power of two long, at most half full
    std::size_t m_size = 0;
};

template <class Predicate>
std::size_t PairKeySet::eraseIf(Predicate&& remove)
{
    std::vector<Key> kept;
    kept.reserve(m_size);
    for (Key key : *this)
        if (!remove(key))
            kept.push_back(key);
    const std::size_t removed = m_size - kept.size();
    if (removed == 0)
        return 0;
    m_slots.assign(m_slots.size(), 0);
    m_size = 0;
    for (Key key : kept)
        insert(key);
    return removed;
}

} // namespace torvel
