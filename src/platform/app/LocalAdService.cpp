/*
 * Moves an advert through loading, ready and shown by comparing clock readings, without a timer.
 * show() does nothing unless isReady() agrees, and close() starts the next loading period. Expiry
 * takes effect only when showing() is called.
 */
#include "platform/app/LocalAdService.h"

#include "platform/core/SteadySeconds.h"

#include <chrono>

namespace torvel {
LocalAdService::LocalAdService(AdSettings settings, bool headless, RealClock clock)
    : m_settings(settings), m_headless(headless), m_clock(clock ? std::move(clock) : RealClock(&steadySeconds))
{
}

void LocalAdService::initialize(const std::string& gameId, bool testMode)
{
    // A reload sets the service up again; an advert already loading keeps its time.
    if (!m_initialized)
        m_loadedAt = m_clock();
    m_initialized = true;
    m_gameId = gameId;
    m_testMode = testMode;
}

bool LocalAdService::isReady() const
{
    // An advert on screen counts as not ready, so a second show cannot replace it.
    if (!m_initialized || m_showing)
        return false;
    return m_headless || m_clock() - m_loadedAt >= m_settings.readySeconds;
}

void LocalAdService::show(const std::string& placement)
{
    if (!isReady())
        return;
    ++m_shownCount;
    // Headless, the show is counted but m_showing stays empty, so the next one is ready
    // immediately.
    if (m_headless)
        return;
    m_showing = placement;
    m_shownAt = m_clock();
}

std::optional<std::string> LocalAdService::showing()
{
    if (m_showing && secondsLeft() <= 0.0)
        close();
    return m_showing;
}

double LocalAdService::secondsLeft() const
{
    return m_showing ? m_settings.showSeconds - (m_clock() - m_shownAt) : 0.0;
}

void LocalAdService::close()
{
    // Without this check, a repeated close would restart the loading time.
    if (!m_showing)
        return;
    m_showing.reset();
    m_loadedAt = m_clock();
}

} // namespace torvel
