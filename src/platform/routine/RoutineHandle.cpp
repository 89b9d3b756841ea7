/*
 * Locks the weak state on each use, so an empty or outlived handle reads as not running and stop()
 * does nothing.
 */
#include "platform/routine/RoutineHandle.h"

#include "platform/routine/RoutineScheduler.h"
#include "platform/routine/TimedRoutine.h"

namespace torvel {

bool RoutineHandle::running() const
{
    auto state = m_state.lock();
    return state && !state->finished && !state->stopRequested;
}

void RoutineHandle::stop()
{
    if (auto state = m_state.lock())
        RoutineScheduler::stop(*state);
}

} // namespace torvel
