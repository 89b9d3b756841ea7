#include "platform/core/Clock.h"

namespace torvel {

void Clock::advance(float realSeconds)
{
    if (realSeconds < 0.0f)
        realSeconds = 0.0f;
    m_unscaledDeltaTime = realSeconds;
    m_deltaTime = realSeconds * m_timeScale;
    // Sums kept in double so that long runs do not drift frame by frame.
    m_realTimeExact += realSeconds;
    m_gameTimeExact += static_cast<double>(m_deltaTime);
    m_realtime = static_cast<float>(m_realTimeExact);
    m_time = static_cast<float>(m_gameTimeExact);
    ++m_frameCount;
}

} // namespace torvel
