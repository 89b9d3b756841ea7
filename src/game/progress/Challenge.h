#pragma once
// One challenge of the fixed list: its number (also part of its preference
// key), its texts in both languages, the conditions that must all hold, and
// the verdict stored when it was built. A plain record owned by
// ChallengeManager; no hooks.
#include "game/progress/ChallengeConditon.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

struct Challenge {
    enum class Status : std::int32_t { NotClear = 0, Clear = 1 };

    std::int32_t challengeId = 0;
    std::string challengeJpn;
    std::string challengeEng;
    std::vector<ChallengeConditon> conditons;
    Status status = Status::NotClear;
};

} // namespace torvel
