/*
 * Draws all random numbers from one shared engine, so the order of calls decides what each caller
 * gets.
 */
#include "platform/core/Random.h"

namespace torvel {

std::mt19937_64& Random::engine()
{
    // The fixed seed makes runs that never call seed() repeat too.
    static std::mt19937_64 generator{20261223u};
    return generator;
}

void Random::seed(std::uint64_t seed) { engine().seed(seed); }

int Random::range(int lowInclusive, int highInclusive)
{
    // Reversed bounds use up no draw.
    if (highInclusive < lowInclusive)
        return lowInclusive;
    std::uniform_int_distribution<int> pick(lowInclusive, highInclusive);
    return pick(engine());
}

float Random::range(float lowInclusive, float highInclusive)
{
    // Drawn on a fine integer grid so that both ends can come out exactly.
    constexpr std::uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> pick(0, kSteps);
    // Integers up to 2^24 fit a float exactly. For range(2, 6), a draw of 2^22 gives t = 0.25 and
    // the result 3.
    const float t = static_cast<float>(pick(engine())) / static_cast<float>(kSteps);
    return lowInclusive + (highInclusive - lowInclusive) * t;
}

float Random::value() { return range(0.0f, 1.0f); }

} // namespace torvel
