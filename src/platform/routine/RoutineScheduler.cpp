/*
 * Drives coroutines and one-shot calls from a clock. start() resumes a routine at once; its
 * awaiter then records a wait in the shared state, which isDue() tests on each runDue(). Routines
 * go first, then delayed calls, and prune() last drops ended states, whose destructor frees any
 * remaining coroutine frame. A weak pointer given out by start() thus expires once the state is
 * pruned and no one else holds it.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>

namespace torvel {

RoutineScheduler::~RoutineScheduler() = default;

std::weak_ptr<RoutineState> RoutineScheduler::start(TimedRoutine routine)
{
    std::shared_ptr<RoutineState> state = routine.release();
    state->scheduler = this;
    m_routines.push_back(state);
    resume(*state);  // runs to its first wait, as a designer expects
    return state;
}

void RoutineScheduler::stop(RoutineState& state)
{
    state.stopRequested = true;
    // A coroutine must not be destroyed while it executes, so a routine stopping itself is only
    // flagged and resume() destroys it after it suspends. Clearing the handle keeps ~RoutineState
    // from destroying it twice.
    if (!state.running && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

void RoutineScheduler::resume(RoutineState& state)
{
    if (state.finished || state.stopRequested || !state.handle)
        return;
    state.running = true;
    state.handle.resume();
    state.running = false;
    if (state.stopRequested && state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

bool RoutineScheduler::isDue(const RoutineState& state) const
{
    switch (state.wait) {
    // A wait armed in frame 10 is due from frame 11 on, never in the same frame.
    case RoutineWait::NextFrame: return m_clock->frameCount() > state.afterFrame;
    case RoutineWait::GameTime: return m_clock->exactTime() >= state.until - Clock::kTimeTolerance;
    case RoutineWait::RealTime: return m_clock->exactRealtime() >= state.until - Clock::kTimeTolerance;
    case RoutineWait::Start:
    case RoutineWait::Done: return false;
    }
    return false;
}

void RoutineScheduler::runDue()
{
    // By index up to the count at the start: routines started now wait for their turn.
    const std::size_t count = m_routines.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The copied pointer keeps the state alive, and a routine that starts another may
        // reallocate m_routines during the resume.
        std::shared_ptr<RoutineState> state = m_routines[i];
        if (!state->finished && !state->stopRequested && isDue(*state))
            resume(*state);
    }
    // A zero-second call scheduled by a routine above can still run in this pass; one scheduled by
    // a callback waits for the next.
    runDueCalls();
    prune();
}

std::weak_ptr<bool> RoutineScheduler::schedule(float seconds, std::function<void()> callback, TimeKind clock)
{
    const double now = clock == TimeKind::Game ? m_clock->exactTime() : m_clock->exactRealtime();
    auto alive = std::make_shared<bool>(true);
    m_calls.push_back(Call{now + seconds, clock, std::move(callback), alive});
    return alive;
}

void RoutineScheduler::runDueCalls()
{
    // Due calls are taken out first: a callback may schedule new ones.
    std::vector<Call> due;
    // Due calls keep the order of scheduling, not of due time: if calls for 0.3 and then 0.1
    // seconds both fall due in one long frame, the 0.3 one runs first.
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        const double now = it->clock == TimeKind::Game ? m_clock->exactTime() : m_clock->exactRealtime();
        if (!*it->alive) {
            it = m_calls.erase(it);
        } else if (now >= it->due - Clock::kTimeTolerance) {
            due.push_back(std::move(*it));
            it = m_calls.erase(it);
        } else {
            ++it;
        }
    }
    for (Call& call : due) {
        if (!*call.alive)
            continue;  // cancelled by an earlier callback of this frame
        *call.alive = false;
        // The flag is already false, so inside the callback pending() is false and cancel()
        // changes nothing.
        call.callback();
    }
}

void RoutineScheduler::prune()
{
    std::erase_if(m_routines, [](const std::shared_ptr<RoutineState>& s) {
        return (s->finished || s->stopRequested) && !s->running;
    });
}

} // namespace torvel
