#pragma once
// One condition of a challenge, tested on the records: a knock-out count of
// one kind of person, an amount of money, or a deed. Fields a challenge does
// not set stay 0. A plain record; no hooks.
#include "game/people/PersonEnums.h"

#include <cstdint>

namespace torvel {

struct ChallengeConditon {
    enum class Type : std::int32_t { KoCount = 0, Money = 1, Doing = 2 };
    enum class DoingKind : std::int32_t {
        GoToSchool = 0,
        GetInCar = 1,
        GetInTrain = 2,
        KnockOutByCar = 3,
        KnockOutByTrain = 4,
    };

    Type type = Type::KoCount;
    Identify identify = Identify::StudentNormal;
    std::int32_t needValue = 0;
    DoingKind doingKind = DoingKind::GoToSchool;
};

} // namespace torvel
