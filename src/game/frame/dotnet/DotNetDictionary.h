#pragma once
// A dictionary that keeps the bookkeeping of a .NET Dictionary<K,V> that shows
// in its serialized form: the order of enumeration (slots in index order, a
// removed slot reused first by the next add), the bucket count ("HashSize": 0
// until the first add, then primes 3, 7, 17, 37, ... as it grows) and the
// modification counter. Lookups go through an ordered index, not a hash.
#include <cassert>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace torvel {

template <typename K, typename V>
class DotNetDictionary {
public:
    DotNetDictionary() = default;

    // Rebuilds a dictionary from its serialized parts; empty on a repeated key or
    // a bucket count that cannot hold the pairs.
    static std::optional<DotNetDictionary> fromStorage(std::vector<std::pair<K, V>> pairs, std::int32_t version,
                                                       std::int32_t hashSize)
    {
        if (hashSize < 0 || static_cast<std::size_t>(hashSize) < pairs.size())
            return std::nullopt;
        DotNetDictionary dictionary;
        dictionary.m_hashSize = hashSize;
        for (auto& [key, value] : pairs) {
            if (dictionary.m_index.count(key) != 0)
                return std::nullopt;
            dictionary.m_index.emplace(key, dictionary.m_slots.size());
            dictionary.m_slots.push_back(Slot {std::move(key), std::move(value), true});
        }
        dictionary.m_version = version;
        return dictionary;
    }

    // The indexer's set: adds or replaces.
    void set(const K& key, const V& value)
    {
        if (const auto found = m_index.find(key); found != m_index.end())
            m_slots[found->second].value = value;
        else
            insertNew(key, value);
        bump();
    }

    // False, and nothing changes, when the key is already there.
    bool add(const K& key, const V& value)
    {
        if (m_index.count(key) != 0)
            return false;
        insertNew(key, value);
        bump();
        return true;
    }

    bool remove(const K& key)
    {
        const auto found = m_index.find(key);
        if (found == m_index.end())
            return false;
        m_slots[found->second] = Slot {};
        m_free.push_back(found->second);
        m_index.erase(found);
        bump();
        return true;
    }

    void clear()
    {
        if (m_slots.empty())
            return;
        m_slots.clear();
        m_free.clear();
        m_index.clear();
        bump();
    }

    const V* find(const K& key) const
    {
        const auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_slots[found->second].value;
    }

    bool containsKey(const K& key) const { return m_index.count(key) != 0; }
    std::int32_t count() const { return static_cast<std::int32_t>(m_index.size()); }
    std::int32_t version() const { return m_version; }
    std::int32_t hashSize() const { return m_hashSize; }

    // In .NET's enumeration order.
    std::vector<std::pair<K, V>> entries() const
    {
        std::vector<std::pair<K, V>> result;
        for (const Slot& slot : m_slots)
            if (slot.used)
                result.emplace_back(slot.key, slot.value);
        return result;
    }

    bool operator==(const DotNetDictionary& other) const
    {
        return entries() == other.entries() && m_version == other.m_version && m_hashSize == other.m_hashSize;
    }

private:
    struct Slot {
        K key {};
        V value {};
        bool used = false;
    };

    void insertNew(const K& key, const V& value)
    {
        if (m_hashSize == 0)
            m_hashSize = primeAtLeast(0);
        std::size_t index = 0;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            if (m_slots.size() == static_cast<std::size_t>(m_hashSize))
                m_hashSize = primeAtLeast(2 * static_cast<std::int32_t>(m_slots.size()));
            index = m_slots.size();
            m_slots.emplace_back();
        }
        m_slots[index] = Slot {key, value, true};
        m_index.emplace(key, index);
    }

    // .NET's bucket sizes: the first prime of its table at least `minimum`,
    // beyond the table the next prime p with (p - 1) % 101 != 0.
    static std::int32_t primeAtLeast(std::int32_t minimum)
    {
        static constexpr std::int32_t kPrimes[] = {3,     7,     11,    17,    23,    29,    37,    47,    59,
                                                   71,    89,    107,   131,   163,   197,   239,   293,   353,
                                                   431,   521,   631,   761,   919,   1103,  1327,  1597,  1931,
                                                   2333,  2801,  3371,  4049,  4861,  5839,  7013,  8419,  10103,
                                                   12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361};
        for (std::int32_t prime : kPrimes)
            if (prime >= minimum)
                return prime;
        for (std::int32_t candidate = minimum | 1;; candidate += 2)
            if (isPrime(candidate) && (candidate - 1) % 101 != 0)
                return candidate;
    }

    static bool isPrime(std::int32_t candidate)
    {
        for (std::int32_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
            if (candidate % divisor == 0)
                return false;
        return true;
    }

    void bump() { m_version = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_version) + 1u); }

    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free;       // reused last-freed first, as .NET's free list
    std::map<K, std::size_t> m_index;
    std::int32_t m_hashSize = 0;
    std::int32_t m_version = 0;
};

} // namespace torvel
