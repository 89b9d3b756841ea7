#pragma once
// The fixed lines that townspeople speak, by occasion, personality, gender and
// language. Japanese lines differ by gender (Male takes the male line, every
// other gender the female one); English lines do not. An empty line means the
// person says nothing. The greetings of DmAI persons are scene data and are
// drawn by TalkingManager, so they read empty here.
#include "game/people/PersonEnums.h"

#include <cstdint>
#include <string_view>

namespace torvel {

enum class TalkOccasion : std::int32_t { Greeting = 0, Reply = 1, Angry = 2, Dying = 3 };

class TalkingLines {
public:
    static std::string_view Line(TalkOccasion occasion, Personality personality, Gender gender, bool japanese);

    // Zombies, goblins and mutants never speak.
    static bool IsSilent(Identify identify);
};

} // namespace torvel
