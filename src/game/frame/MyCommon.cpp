#include "game/frame/MyCommon.h"

#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {

const bool registered = [] {
    registerEnum<HowAttackKind>("HowAttackKind", {{"NonPlayer", 0},
                                                  {"Fist", 1},
                                                  {"Kick", 2},
                                                  {"Car", 3},
                                                  {"Train", 4},
                                                  {"Bat", 5},
                                                  {"Chair", 6},
                                                  {"Block", 7},
                                                  {"Hanmmer", 8},
                                                  {"Sword", 9}});
    return true;
}();

} // namespace
} // namespace torvel
