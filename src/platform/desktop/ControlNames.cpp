/*
 * Turns a control's internal name into words for the player by looking it up in a fixed table and
 * letting Language pick the English or the Japanese text.
 */
#include "platform/desktop/ControlNames.h"

#include "platform/core/Language.h"

#include <map>

namespace torvel {
namespace {

struct ControlWords {
    std::string english;
    std::string japanese;
};

const std::map<std::string, ControlWords>& controlWords()
{
    // Built on the first call and kept for the rest of the run, so describe can hold an iterator
    // into it. The keys must match the keymap's control names exactly, letter case included.
    static const std::map<std::string, ControlWords> words{
        {"Joystick", {"Move", "移動"}},
        {"Touchpad", {"Turn the camera", "カメラを回す"}},
        {"moveUp", {"Move forward", "前へ移動"}},
        {"moveDown", {"Move back", "後ろへ移動"}},
        {"moveLeft", {"Move left", "左へ移動"}},
        {"moveRight", {"Move right", "右へ移動"}},
        {"jumpBtn", {"Jump", "ジャンプ"}},
        {"crouchBtn", {"Crouch", "しゃがむ"}},
        {"runBtn", {"Run", "走る"}},
        {"punchBtn", {"Punch", "パンチ"}},
        {"kickBtn", {"Kick", "キック"}},
        {"guardBtn", {"Guard", "ガード"}},
        {"fireBtnH", {"Swing the held prop", "持った物を横に振る"}},
        {"fireBtnV", {"Chop with the held prop", "持った物を振り下ろす"}},
        {"fireBtn2", {"Cast a spell", "魔法を使う"}},
        {"throwBtn", {"Throw a stone", "石を投げる"}},
        {"pickupPropBtn", {"Pick up", "拾う"}},
        {"dropPropBtn", {"Drop", "捨てる"}},
        {"toggleGrabBtn", {"Grab or let go", "つかむ・放す"}},
        {"talkBtn", {"Talk", "話す"}},
        {"getInBtn", {"Get in", "乗る"}},
        {"getOffBtn", {"Get off", "降りる"}},
        {"brakeBtn", {"Brake (driving)", "ブレーキ（運転中）"}},
        {"lookForwardBtn", {"Look forward", "前を見る"}},
    };
    return words;
}

} // namespace

std::string ControlNames::describe(const std::string& control)
{
    const auto found = controlWords().find(control);
    // A control missing from the table still gets a readable row: a name such as "newBtn" comes
    // back as it is.
    if (found == controlWords().end())
        return control;
    return Language::choose(found->second.english, found->second.japanese);
}

} // namespace torvel
