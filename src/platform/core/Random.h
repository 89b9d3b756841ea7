#pragma once
// The one seeded random source of a run. Draws include both ends, as the game's
// rules state them: range(1, 9) may give 1 or 9.
#include <cstdint>
#include <random>

namespace torvel {

class Random {
public:
    static void seed(std::uint64_t seed);
    static int range(int lowInclusive, int highInclusive);
    static float range(float lowInclusive, float highInclusive);
    static float value();  // 0 to 1, both included

private:
    static std::mt19937_64& engine();
};

} // namespace torvel
