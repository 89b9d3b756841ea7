#include "platform/physics/PairTracker.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace torvel {

namespace {

// Tens of thousands of pairs a step in a crowd: sorted by 16-bit digits,
// least significant first, passing by the digits all keys share (the high
// half of an id is nearly always zero).
void radixSortPairKeys(std::vector<PairTracker::Key>& keys)
{
    constexpr int kDigitBits = 16;
    constexpr std::size_t kBuckets = std::size_t(1) << kDigitBits;
    if (keys.size() < 64) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    std::vector<PairTracker::Key> scratch(keys.size());
    std::vector<std::size_t> counts(kBuckets);
    for (int shift = 0; shift < 64; shift += kDigitBits) {
        const auto digit = [shift](PairTracker::Key k) { return static_cast<std::size_t>((k >> shift) & (kBuckets - 1)); };
        std::fill(counts.begin(), counts.end(), 0);
        for (PairTracker::Key k : keys)
            ++counts[digit(k)];
        if (counts[digit(keys.front())] == keys.size())
            continue;
        std::size_t start = 0;
        for (std::size_t& c : counts)
            start += std::exchange(c, start);
        for (PairTracker::Key k : keys)
            scratch[counts[digit(k)]++] = k;
        keys.swap(scratch);
    }
}

} // namespace

PairTracker::Changes PairTracker::advance(std::vector<Key> now)
{
    radixSortPairKeys(now);
    now.erase(std::unique(now.begin(), now.end()), now.end());
    Changes changes;
    std::set_difference(now.begin(), now.end(), m_current.begin(), m_current.end(),
                        std::back_inserter(changes.began));
    std::set_intersection(now.begin(), now.end(), m_current.begin(), m_current.end(),
                          std::back_inserter(changes.stayed));
    std::set_difference(m_current.begin(), m_current.end(), now.begin(), now.end(),
                        std::back_inserter(changes.ended));
    m_current = std::move(now);
    return changes;
}

void PairTracker::forget(std::uint32_t id)
{
    std::erase_if(m_current, [id](Key k) { return low(k) == id || high(k) == id; });
}

bool PairTracker::contains(Key k) const { return std::binary_search(m_current.begin(), m_current.end(), k); }

} // namespace torvel
