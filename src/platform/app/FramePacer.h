#pragma once
// Paces the windowed loop to the target frame rate (FrameRate::target) on the
// real clock and says how long each frame took. Deadlines advance by whole
// periods, so the rate holds on average even when single frames wake late; a
// long stall (a dragged window, a debugger) restarts the deadlines and yields
// a step of at most kLongestStep, so the game does not leap ahead.
#include <functional>

namespace torvel {

class FramePacer {
public:
    static constexpr double kLongestStep = 0.25;

    using Now = std::function<double()>;           // seconds, monotonic
    using Sleep = std::function<void(double)>;     // seconds
    FramePacer();                                  // the steady clock and a real sleep
    FramePacer(Now now, Sleep sleep);

    // Waits until the next frame is due and returns the seconds since the
    // previous one began (the first call returns one target period).
    float nextFrame();

private:
    double period() const;

    Now m_now;
    Sleep m_sleep;
    double m_last = 0.0;
    double m_deadline = 0.0;
    bool m_first = true;
};

} // namespace torvel
