#include "platform/physics/PairTracker.h"

#include <algorithm>
#include <array>
#include <utility>

namespace torvel {

namespace {

// The bytes in which the keys differ, least significant first: the others
// need neither counting nor a pass (most of an id's high bytes are zero).
std::vector<int> bytesThatDiffer(const std::vector<PairTracker::Key>& keys)
{
    PairTracker::Key any = 0;
    PairTracker::Key all = ~PairTracker::Key(0);
    for (PairTracker::Key k : keys) {
        any |= k;
        all &= k;
    }
    std::vector<int> bytes;
    for (int b = 0; b < 8; ++b)
        if (((any ^ all) >> (8 * b)) & 0xFF)
            bytes.push_back(b);
    return bytes;
}

// Tens of thousands of pairs a step in a crowd: sorted by bytes, least
// significant first, from one counting pass over all of them.
void radixSortPairKeys(std::vector<PairTracker::Key>& keys)
{
    if (keys.size() < 256) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    const std::vector<int> bytes = bytesThatDiffer(keys);
    std::array<std::array<std::size_t, 256>, 8> counts{};
    for (PairTracker::Key k : keys)
        for (int b : bytes)
            ++counts[b][(k >> (8 * b)) & 0xFF];
    std::vector<PairTracker::Key> scratch(keys.size());
    for (int b : bytes) {
        std::array<std::size_t, 256>& count = counts[b];
        const int shift = 8 * b;
        std::size_t start = 0;
        for (std::size_t& c : count)
            start += std::exchange(c, start);
        for (PairTracker::Key k : keys)
            scratch[count[(k >> shift) & 0xFF]++] = k;
        keys.swap(scratch);
    }
}

} // namespace

// One walk over both sorted lists: each key of this step, repeats passed
// by, is new or stayed, and what the walk steps over in the last step's list
// ended. Three set operations and a pass for the repeats walked them four
// times.
PairTracker::Changes PairTracker::advance(std::vector<Key> now)
{
    radixSortPairKeys(now);
    Changes changes;
    changes.stayed.reserve(std::min(now.size(), m_current.size()));
    auto was = m_current.cbegin();
    std::size_t kept = 0;
    for (const Key k : now) {
        if (kept > 0 && now[kept - 1] == k)
            continue;
        now[kept++] = k;
        for (; was != m_current.cend() && *was < k; ++was)
            changes.ended.push_back(*was);
        if (was != m_current.cend() && *was == k) {
            changes.stayed.push_back(k);
            ++was;
        } else {
            changes.began.push_back(k);
        }
    }
    changes.ended.insert(changes.ended.end(), was, m_current.cend());
    now.resize(kept);
    m_current = std::move(now);
    return changes;
}

void PairTracker::forget(std::uint32_t id)
{
    std::erase_if(m_current, [id](Key k) { return low(k) == id || high(k) == id; });
}

void PairTracker::takeBack(Changes& changes, const std::vector<Key>& begunInError)
{
    for (const Key k : begunInError) {
        std::erase(changes.began, k);
        if (const auto at = std::lower_bound(m_current.begin(), m_current.end(), k); at != m_current.end() && *at == k)
            m_current.erase(at);
    }
}

bool PairTracker::contains(Key k) const { return std::binary_search(m_current.begin(), m_current.end(), k); }

} // namespace torvel
