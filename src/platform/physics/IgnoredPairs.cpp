/*
 * Keeps the same pairs in two forms: a key set for quick lookups and a partner list per collider
 * for removal by id. Every change goes to both, so a key is in the set exactly when its two ids
 * list each other. The key set is asked first, so a repeated insert or erase leaves the lists
 * alone.
 */
#include "platform/physics/IgnoredPairs.h"

#include <algorithm>

namespace torvel {

bool IgnoredPairs::insert(std::uint32_t a, std::uint32_t b)
{
    if (!m_pairs.insert(PairTracker::key(a, b)))
        return false;
    m_partners[a].push_back(b);
    m_partners[b].push_back(a);
    return true;
}

bool IgnoredPairs::erase(std::uint32_t a, std::uint32_t b)
{
    if (m_pairs.erase(PairTracker::key(a, b)) == 0)
        return false;
    unlistPartner(a, b);
    unlistPartner(b, a);
    return true;
}

bool IgnoredPairs::eraseAllOf(std::uint32_t id)
{
    const auto it = m_partners.find(id);
    if (it == m_partners.end())
        return false;
    // Taken out before the loop, so that the list being walked is not one unlistPartner edits.
    const std::vector<std::uint32_t> partners = std::move(it->second);
    m_partners.erase(it);
    for (std::uint32_t partner : partners) {
        m_pairs.erase(PairTracker::key(id, partner));
        unlistPartner(partner, id);
    }
    return true;
}

const std::vector<std::uint32_t>& IgnoredPairs::partnersOf(std::uint32_t id) const
{
    static const std::vector<std::uint32_t> none;
    const auto it = m_partners.find(id);
    return it == m_partners.end() ? none : it->second;
}

void IgnoredPairs::unlistPartner(std::uint32_t id, std::uint32_t partner)
{
    const auto it = m_partners.find(id);
    if (it == m_partners.end())
        return;
    std::vector<std::uint32_t>& partners = it->second;
    if (const auto at = std::find(partners.begin(), partners.end(), partner); at != partners.end()) {
        *at = partners.back();
        partners.pop_back();
    }
    // An empty list must go, since involves goes by the entry being there.
    if (partners.empty())
        m_partners.erase(it);
}

} // namespace torvel
