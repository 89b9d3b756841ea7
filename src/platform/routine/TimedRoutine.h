#pragma once
// A routine that spans frames, written as a C++20 coroutine:
//
//     TimedRoutine Blink() { for (;;) { toggle(); co_await waitSeconds(0.5f); } }
//
// It waits one frame (nextFrame), seconds of game time (waitSeconds, slowed by
// the time scale) or of real time (waitRealtime). It runs only once handed to
// Component::startRoutine, which runs it up to its first wait.
#include <coroutine>
#include <memory>

namespace torvel {

class RoutineScheduler;

enum class RoutineWait { Start, NextFrame, GameTime, RealTime, Done };

struct RoutineState {
    std::coroutine_handle<> handle;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::Start;
    double until = 0.0;    // clock value at which a timed wait ends
    long afterFrame = 0;   // a frame wait resumes in a later frame than this
    bool running = false;  // inside resume(): the frame must not be destroyed yet
    bool stopRequested = false;
    bool finished = false;

    ~RoutineState();
};

class TimedRoutine {
public:
    struct promise_type {
        // The state owns the coroutine frame (and so this promise), never the
        // other way round; the promise only observes it.
        RoutineState* state = nullptr;

        TimedRoutine get_return_object()
        {
            auto owner = std::make_shared<RoutineState>();
            owner->handle = std::coroutine_handle<promise_type>::from_promise(*this);
            state = owner.get();
            return TimedRoutine(std::move(owner));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept
        {
            state->finished = true;
            state->wait = RoutineWait::Done;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    TimedRoutine() = default;
    explicit TimedRoutine(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    TimedRoutine(TimedRoutine&&) noexcept = default;
    TimedRoutine& operator=(TimedRoutine&&) noexcept = default;

    std::shared_ptr<RoutineState> release() { return std::move(m_state); }
    bool valid() const { return m_state != nullptr; }

private:
    std::shared_ptr<RoutineState> m_state;  // an unstarted routine dies with this
};

struct WaitAwaiter {
    RoutineWait kind;
    double seconds;

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) const
    {
        arm(*h.promise().state);
    }
    void await_resume() const noexcept {}
    void arm(RoutineState& state) const;
};

inline WaitAwaiter nextFrame() { return {RoutineWait::NextFrame, 0.0}; }
inline WaitAwaiter waitSeconds(float seconds) { return {RoutineWait::GameTime, seconds}; }
inline WaitAwaiter waitRealtime(float seconds) { return {RoutineWait::RealTime, seconds}; }

} // namespace torvel
