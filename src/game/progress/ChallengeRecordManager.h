#pragma once
// The counters and flags the challenges are judged on, kept only in the
// preference store: knock-outs per kind of townsperson and per vehicle, and
// whether the player got into a car or a train or reached the school. A key is
// a prefix followed by the enumeration value's name ("KoCount_Ginji"), so the
// names below are part of the saved data and must not change. Nothing is
// cached; absent entries read as 0. One instance registers itself in created
// and is reached through ChallengeRecordManager::instance(). No per-frame work.
#include "platform/scene/SceneSingleton.h"

#include <cstdint>
#include <string>

namespace torvel {

class ChallengeRecordManager final : public SceneSingleton<ChallengeRecordManager> {
public:
    static constexpr const char* KO_COUNT = "KoCount_";
    static constexpr const char* GET_IN = "GetIn_";
    static constexpr const char* GO_TO = "GoTo_";

    enum class koCountType : std::int32_t { Anyone = 0, Student = 1, Zombie = 2, Goblin = 3, Mutant = 4, Ginji = 5, Genzo = 6 };
    enum class howKoType : std::int32_t { Car = 0, Train = 1 };
    enum class GetInKind : std::int32_t { Car = 0, Train = 1 };
    enum class GoToKind : std::int32_t { School = 0 };

    // The full preference key of each value. A value outside its enumeration
    // has no name and is written as its decimal number ("KoCount_7"), so it
    // can never land on a named counter.
    static std::string KeyOf(koCountType type);
    static std::string KeyOf(howKoType type);
    static std::string KeyOf(GetInKind kind);
    static std::string KeyOf(GoToKind kind);

    std::int32_t GetKoCount(koCountType type) const;
    std::int32_t GetKoCountPerKind(howKoType type) const;
    void SaveKoCountIncrement(koCountType type);
    void SaveKoCountIncrementPerKind(howKoType type);
    void SaveCountIncrementAnyone();

    // Each raises Anyone and then its own kind by one.
    void KnockOutStudent();
    void KnockOutZombie();
    void KnockOutGoblin();
    void KnockOutMutant();
    void KnockOutGinzi();
    void KnockOutGenzo();

    // The vehicle counts only; Anyone is left alone.
    void KnockOutByCar();
    void KnockOutByTrain();

    void DoneGetInCar();
    void DoneGetInTrain();
    void DoneGoToSchool();
    // True exactly when the stored value is 1.
    bool IsDoneGetInCar() const;
    bool IsDoneGetInTrain() const;
    bool IsDoneGoToSchool() const;
};

} // namespace torvel
