/*
 * Covers the ends of a routine and the start of its waits: the state frees the frame, exceptions
 * are logged, and arm() records when to resume.
 */
#include "platform/routine/TimedRoutine.h"

#include "platform/core/Log.h"
#include "platform/routine/RoutineScheduler.h"

#include <exception>

namespace torvel {

RoutineState::~RoutineState()
{
    // Frees frames that finished or never started; a stopped one has had its handle cleared by the
    // scheduler.
    if (handle)
        handle.destroy();
}

void TimedRoutine::promise_type::unhandled_exception()
{
    // A routine that throws ends; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error(std::string("a routine ended with an error: ") + e.what());
    } catch (...) {
        Log::error("a routine ended with an unknown error");
    }
    state->finished = true;
}

void WaitAwaiter::arm(RoutineState& state) const
{
    state.wait = kind;
    const Clock& clock = state.scheduler->clock();
    state.afterFrame = clock.frameCount();
    // Timed waits store an end time: 0.5 seconds armed at 10.0 gives 10.5.
    if (kind == RoutineWait::GameTime)
        state.until = clock.exactTime() + seconds;
    else if (kind == RoutineWait::RealTime)
        state.until = clock.exactRealtime() + seconds;
}

} // namespace torvel
