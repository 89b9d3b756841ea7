#pragma once
// Runs the scene's routines and delayed calls in stage 4 of the frame, in the
// order they were started. Stopping a routine from inside itself is allowed:
// its frame is destroyed once it has suspended.
#include "platform/core/Clock.h"
#include "platform/routine/DelayedCall.h"
#include "platform/routine/TimedRoutine.h"

#include <functional>
#include <memory>
#include <vector>

namespace torvel {

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : m_clock(&clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    std::weak_ptr<RoutineState> start(TimedRoutine routine);
    std::weak_ptr<bool> schedule(float seconds, std::function<void()> callback, TimeKind clock);
    // Resumes every routine whose wait is over and runs the due delayed calls.
    void runDue();

    std::size_t routineCount() const { return m_routines.size(); }
    std::size_t delayedCallCount() const { return m_calls.size(); }
    const Clock& clock() const { return *m_clock; }

    static void stop(RoutineState& state);

private:
    struct Call {
        double due;
        TimeKind clock;
        std::function<void()> callback;
        std::shared_ptr<bool> alive;
    };

    void resume(RoutineState& state);
    bool isDue(const RoutineState& state) const;
    void runDueCalls();
    void prune();

    const Clock* m_clock;
    std::vector<std::shared_ptr<RoutineState>> m_routines;
    std::vector<Call> m_calls;
};

} // namespace torvel
