/*
 * Keeps the challenge counters and flags by turning enumeration values into preference keys and
 * reading or writing the store directly. The KeyOf overloads pick a prefix and a name table for
 * each enumeration, and the getters, increments and flag methods all go through them, so a value
 * is written and read under the same key. The KnockOut methods are the entry points for play
 * events, while the Get and IsDone methods serve the judging side.
 */
#include "game/progress/ChallengeRecordManager.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentType.h"

#include <array>
#include <string_view>

namespace torvel {
namespace {

using Records = ChallengeRecordManager;

// Scenes and clips reach the records by message: a school trigger calls
// DoneGoToSchool, the health and transport code call the rest directly.
const auto registeredChallengeRecordManager = ComponentType<Records>("ChallengeRecordManager")
                            .operation("SaveCountIncrementAnyone", &Records::SaveCountIncrementAnyone)
                            .operation("KnockOutStudent", &Records::KnockOutStudent)
                            .operation("KnockOutZombie", &Records::KnockOutZombie)
                            .operation("KnockOutGoblin", &Records::KnockOutGoblin)
                            .operation("KnockOutMutant", &Records::KnockOutMutant)
                            .operation("KnockOutGinzi", &Records::KnockOutGinzi)
                            .operation("KnockOutGenzo", &Records::KnockOutGenzo)
                            .operation("KnockOutByCar", &Records::KnockOutByCar)
                            .operation("KnockOutByTrain", &Records::KnockOutByTrain)
                            .operation("DoneGetInCar", &Records::DoneGetInCar)
                            .operation("DoneGetInTrain", &Records::DoneGetInTrain)
                            .operation("DoneGoToSchool", &Records::DoneGoToSchool);

// Index = enumeration value. These texts are stored keys: never rename.
constexpr std::array<std::string_view, 7> kKoCountNames = {"Anyone", "Student", "Zombie", "Goblin",
                                                           "Mutant", "Ginji",   "Genzo"};
// Shared by howKoType and GetInKind, so both enumerations must list the vehicles in this order.
// The prefixes keep the entries apart: "KoCount_Car" is a count, "GetIn_Car" a flag.
constexpr std::array<std::string_view, 2> kVehicleNames = {"Car", "Train"};
constexpr std::array<std::string_view, 1> kPlaceNames = {"School"};

// The table's length comes from its type, so the range check follows the array when a name is
// added. GetInKind::Train has index 1 and gives "GetIn_Train"; the negative check precedes the
// cast to size_t, which would turn -1 into a huge index.
template <class E, std::size_t N>
std::string keyOf(const char* prefix, E value, const std::array<std::string_view, N>& names)
{
    const auto index = static_cast<std::int32_t>(value);
    std::string key = prefix;
    if (index >= 0 && static_cast<std::size_t>(index) < N)
        key += names[static_cast<std::size_t>(index)];
    else
        key += std::to_string(index);
    return key;
}

// Unsigned arithmetic so a counter at the 32-bit limit wraps as stored
// integers do rather than overflowing.
void increment(const std::string& key)
{
    // An absent entry starts from 0, so the first call stores 1. At the limit, 2147483647 is
    // followed by -2147483648.
    const auto current = static_cast<std::uint32_t>(PlayerPrefs::GetInt(key, 0));
    PlayerPrefs::SetInt(key, static_cast<std::int32_t>(current + 1u));
}

bool isDone(const std::string& key) { return PlayerPrefs::GetInt(key, 0) == 1; }

} // namespace

// koCountType and howKoType share the prefix "KoCount_", so no name may appear in both of their
// tables; otherwise a kind of person and a vehicle would raise the same counter.
std::string Records::KeyOf(koCountType type) { return keyOf(KO_COUNT, type, kKoCountNames); }
std::string Records::KeyOf(howKoType type) { return keyOf(KO_COUNT, type, kVehicleNames); }
std::string Records::KeyOf(GetInKind kind) { return keyOf(GET_IN, kind, kVehicleNames); }
std::string Records::KeyOf(GoToKind kind) { return keyOf(GO_TO, kind, kPlaceNames); }

// The argument's type selects the table: Anyone and Car are both 0, yet one reads "KoCount_Anyone"
// and the other "KoCount_Car". Scoped enumerations keep a plain number from being passed by
// mistake.
std::int32_t Records::GetKoCount(koCountType type) const { return PlayerPrefs::GetInt(KeyOf(type), 0); }
std::int32_t Records::GetKoCountPerKind(howKoType type) const { return PlayerPrefs::GetInt(KeyOf(type), 0); }

void Records::SaveKoCountIncrement(koCountType type) { increment(KeyOf(type)); }
void Records::SaveKoCountIncrementPerKind(howKoType type) { increment(KeyOf(type)); }
void Records::SaveCountIncrementAnyone() { SaveKoCountIncrement(koCountType::Anyone); }

// With Anyone at 4 and Student at 2, one call leaves 5 and 3. The two counters are stored one
// after the other, each with its own read and write.
void Records::KnockOutStudent()
{
    SaveCountIncrementAnyone();
    SaveKoCountIncrement(koCountType::Student);
}

void Records::KnockOutZombie()
{
    SaveCountIncrementAnyone();
    SaveKoCountIncrement(koCountType::Zombie);
}

void Records::KnockOutGoblin()
{
    SaveCountIncrementAnyone();
    SaveKoCountIncrement(koCountType::Goblin);
}

void Records::KnockOutMutant()
{
    SaveCountIncrementAnyone();
    SaveKoCountIncrement(koCountType::Mutant);
}

// The method is spelled with z, but the counter it raises is "KoCount_Ginji", the one the
// challenge reads. The stored key depends on the name table, not on the method name.
void Records::KnockOutGinzi()
{
    SaveCountIncrementAnyone();
    SaveKoCountIncrement(koCountType::Ginji);
}

void Records::KnockOutGenzo()
{
    SaveCountIncrementAnyone();
    SaveKoCountIncrement(koCountType::Genzo);
}

// A student knocked out by a car needs this call as well as KnockOutStudent to appear in both the
// vehicle count and the person counts.
void Records::KnockOutByCar() { SaveKoCountIncrementPerKind(howKoType::Car); }
void Records::KnockOutByTrain() { SaveKoCountIncrementPerKind(howKoType::Train); }

// The flags are set to 1 rather than counted up, so repeating a deed changes nothing; a second
// increment would store 2, which isDone reads as not done.
void Records::DoneGetInCar() { PlayerPrefs::SetInt(KeyOf(GetInKind::Car), 1); }
void Records::DoneGetInTrain() { PlayerPrefs::SetInt(KeyOf(GetInKind::Train), 1); }
void Records::DoneGoToSchool() { PlayerPrefs::SetInt(KeyOf(GoToKind::School), 1); }

bool Records::IsDoneGetInCar() const { return isDone(KeyOf(GetInKind::Car)); }
bool Records::IsDoneGetInTrain() const { return isDone(KeyOf(GetInKind::Train)); }
bool Records::IsDoneGoToSchool() const { return isDone(KeyOf(GoToKind::School)); }

} // namespace torvel
