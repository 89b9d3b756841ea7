#include "platform/nav/CrowdStride.h"

namespace torvel {

std::optional<float> CrowdStride::due(bool far, std::size_t step, float fixedDeltaTime, std::size_t& phasesTaken)
{
    if (far) {
        if (!m_phase)
            m_phase = phasesTaken++;
        if ((step + *m_phase) % kFarStride != 0) {
            m_pending += fixedDeltaTime;
            return std::nullopt;
        }
    }
    // Nothing pending adds an exact 0: an agent that never sits out advances
    // by the step itself, bit for bit.
    const float elapsed = m_pending + fixedDeltaTime;
    m_pending = 0.0f;
    return elapsed;
}

} // namespace torvel
