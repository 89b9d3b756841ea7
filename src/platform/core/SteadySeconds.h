#pragma once
// Seconds of the system's steady clock: real time for pacing and for what
// waits on the wall clock (adverts), never the game's own clock.
#include <chrono>

namespace torvel {

inline double steadySeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace torvel
