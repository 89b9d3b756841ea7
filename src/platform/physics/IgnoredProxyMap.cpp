/*
 * Counts the collider pairs lying on each proxy pair and reports net changes of verdict. place
 * shifts a collider pair from its old proxy pair to its new one through count. takeChanges then
 * compares the verdicts noted by count with the present ones and starts afresh.
 */
#include "platform/physics/IgnoredProxyMap.h"

#include <algorithm>

namespace torvel {

void IgnoredProxyMap::place(Key colliderPair, Key proxyPair)
{
    const auto it = m_placed.find(colliderPair);
    const Key before = it == m_placed.end() ? 0 : it->second;
    if (before == proxyPair)
        return;
    if (before != 0)
        count(before, -1);
    if (proxyPair != 0)
        count(proxyPair, +1);
    // With 0 here, before was nonzero, so the iterator points at an entry.
    if (proxyPair == 0)
        m_placed.erase(it);
    else if (it == m_placed.end())
        m_placed.emplace(colliderPair, proxyPair);
    else
        it->second = proxyPair;
}

void IgnoredProxyMap::count(Key proxyPair, int by)
{
    std::uint32_t& pairs = m_pairsOn[proxyPair];
    // Only the first verdict since the last takeChanges is kept: a pair moved from P to Q and back
    // reports neither.
    m_ignoredBefore.try_emplace(proxyPair, pairs > 0);
    pairs = static_cast<std::uint32_t>(static_cast<int>(pairs) + by);
    if (pairs == 0)
        m_pairsOn.erase(proxyPair);
}

IgnoredProxyMap::Changes IgnoredProxyMap::takeChanges()
{
    Changes changes;
    for (const auto& [proxyPair, ignoredBefore] : m_ignoredBefore) {
        if (ignoredBefore == ignores(proxyPair))
            continue;
        (ignoredBefore ? changes.nowAllowed : changes.nowIgnored).push_back(proxyPair);
    }
    m_ignoredBefore.clear();
    std::sort(changes.nowIgnored.begin(), changes.nowIgnored.end());
    std::sort(changes.nowAllowed.begin(), changes.nowAllowed.end());
    return changes;
}

} // namespace torvel
