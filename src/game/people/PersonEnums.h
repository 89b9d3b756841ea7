#pragma once
// The enumerations that describe a townsperson: who it is, which group it
// belongs to, how it speaks and fights, where it is out to go and its mood.
// The values are fixed (scene data and stored records name them); each is
// registered under its own name so scene files can write "GroupZombie", and
// TypeRegistry::enumValueName gives the text name that record keys use.
#include <cstdint>

namespace torvel {

enum class Gender : std::int32_t { Male = 0, Female = 1, Other = 2 };

enum class MateGroup : std::int32_t {
    None = 0,
    GroupA = 1,
    GroupB = 2,
    GroupC = 3,
    GroupD = 4,
    GroupZombie = 5,
    GroupGoblin = 6,
    GroupMutant = 7,
};

enum class Personality : std::int32_t { Normal = 0, Cowardice = 1, Temper = 2, Evil = 3, DmAI = 4, ShopAI = 5 };

enum class Identify : std::int32_t {
    StudentNormal = 0,
    StudentEvil = 1,
    StudentPunk = 2,
    Zombie = 3,
    Goblin = 4,
    Mutant = 5,
    Ginji = 6,
    Genzo = 7,
    Anyone = 8,
};

enum class Status : std::int32_t { Calmdown = 0, Scared = 1, Angry = 2 };

enum class AttackType : std::int32_t { Puncher = 0, Kicker = 1, Boxer = 2, Other = 3, Monster = 4 };

enum class PurposeBehaviour : std::int32_t {
    None = 0,
    GoSchool = 1,
    GoGym = 2,
    Free = 3,
    GoHome = 4,
    FreeWalker = 5,
    FreeEvilWalker = 6,
    GoTrain = 7,
};

enum class MessageStatus : std::int32_t { Angry = 0, Dying = 1 };

} // namespace torvel
