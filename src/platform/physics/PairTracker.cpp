#include "platform/physics/PairTracker.h"

#include <algorithm>
#include <iterator>

namespace torvel {

PairTracker::Changes PairTracker::advance(std::vector<Key> now)
{
    std::sort(now.begin(), now.end());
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
