/*
 * Sorts the keys once at construction so that evaluate can binary-search them; an empty curve
 * reads as 0.
 */
#include "platform/render/ValueCurve.h"

#include <algorithm>

namespace torvel {

ValueCurve::ValueCurve(std::vector<CurveKey> keys) : m_keys(std::move(keys))
{
    // Stable, so keys sharing a time keep their given order and form a step.
    std::stable_sort(m_keys.begin(), m_keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float ValueCurve::evaluate(float time) const
{
    if (m_keys.empty())
        return 0.0f;
    if (time <= m_keys.front().time)
        return m_keys.front().value;
    if (time >= m_keys.back().time)
        return m_keys.back().value;
    // The end checks above guarantee a key on both sides. Keys (0, 0) and (0.5, 10) at 0.25 give
    // 5.
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float span = b.time - a.time;
    return span <= 0.0f ? b.value : a.value + (b.value - a.value) * ((time - a.time) / span);
}

} // namespace torvel
