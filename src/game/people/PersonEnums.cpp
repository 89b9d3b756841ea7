// Registers the person enumerations by name so scene data can write them.
#include "game/people/PersonEnums.h"

#include "platform/scene/ComponentType.h"

namespace torvel {

namespace {

// The lambda runs once, during static initialisation; the int exists only to give it a place to
// run, and its value is not used. The numbers are written out by hand and must equal those of the
// enumerators, which the compiler does not check, so a new enumerator needs its entry here too.
const int registeredPersonEnums = [] {
    registerEnum<Gender>("Gender", {{"Male", 0}, {"Female", 1}, {"Other", 2}});
    registerEnum<MateGroup>("MateGroup", {{"None", 0},
                                          {"GroupA", 1},
                                          {"GroupB", 2},
                                          {"GroupC", 3},
                                          {"GroupD", 4},
                                          {"GroupZombie", 5},
                                          {"GroupGoblin", 6},
                                          {"GroupMutant", 7}});
    registerEnum<Personality>("Personality", {{"Normal", 0},
                                              {"Cowardice", 1},
                                              {"Temper", 2},
                                              {"Evil", 3},
                                              {"DmAI", 4},
                                              {"ShopAI", 5}});
    registerEnum<Identify>("Identify", {{"StudentNormal", 0},
                                        {"StudentEvil", 1},
                                        {"StudentPunk", 2},
                                        {"Zombie", 3},
                                        {"Goblin", 4},
                                        {"Mutant", 5},
                                        {"Ginji", 6},
                                        {"Genzo", 7},
                                        {"Anyone", 8}});
    registerEnum<Status>("Status", {{"Calmdown", 0}, {"Scared", 1}, {"Angry", 2}});
    // Puncher and Monster have no case of their own in PersonIndividualManager::GetAttackMotion
    // and both come out as "Punch".
    registerEnum<AttackType>("AttackType",
                             {{"Puncher", 0}, {"Kicker", 1}, {"Boxer", 2}, {"Other", 3}, {"Monster", 4}});
    // A PersonIndividualManager whose purpose is "None" when it starts takes GoSchool instead, so
    // the two names act alike there.
    registerEnum<PurposeBehaviour>("PurposeBehaviour", {{"None", 0},
                                                        {"GoSchool", 1},
                                                        {"GoGym", 2},
                                                        {"Free", 3},
                                                        {"GoHome", 4},
                                                        {"FreeWalker", 5},
                                                        {"FreeEvilWalker", 6},
                                                        {"GoTrain", 7}});
    // "Angry" is 0 here but 2 in Status, so a name has a meaning only together with its
    // enumeration; the two types cannot be cast into each other.
    registerEnum<MessageStatus>("MessageStatus", {{"Angry", 0}, {"Dying", 1}});
    return 0;
}();

} // namespace

} // namespace torvel
