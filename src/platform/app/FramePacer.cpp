#include "platform/app/FramePacer.h"

#include "platform/core/SteadySeconds.h"

#include "platform/core/FrameRate.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace torvel {
namespace {

// "As fast as the display allows" still needs a first step to report.
constexpr double kUnpacedFirstStep = 1.0 / 60.0;

void sleepSeconds(double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); }

} // namespace

FramePacer::FramePacer() : FramePacer(&steadySeconds, &sleepSeconds) {}

FramePacer::FramePacer(Now now, Sleep sleep) : m_now(std::move(now)), m_sleep(std::move(sleep)) {}

double FramePacer::period() const
{
    const int target = FrameRate::target();
    return target > 0 ? 1.0 / target : 0.0;
}

float FramePacer::nextFrame()
{
    const double p = period();
    if (m_first) {
        m_first = false;
        m_last = m_now();
        m_deadline = m_last + p;
        return static_cast<float>(p > 0.0 ? p : kUnpacedFirstStep);
    }
    double now = m_now();
    if (p > 0.0 && now < m_deadline) {
        m_sleep(m_deadline - now);
        now = std::max(m_now(), m_deadline);
    }
    const double step = now - m_last;
    m_last = now;
    // Behind by more than a period: start the deadlines afresh from now
    // instead of racing to catch up.
    m_deadline = now - m_deadline > p ? now + p : m_deadline + p;
    return static_cast<float>(std::min(step, kLongestStep));
}

} // namespace torvel
