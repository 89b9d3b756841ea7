#pragma once
// The names of the touch controls that gameplay reads: the two axes and every
// button. Keymaps and input scripts are checked against this list, so a typo in
// a data file is a load error rather than a control that silently never fires.
#include <array>
#include <string_view>

namespace torvel::touch {

inline constexpr std::string_view kJoystick = "Joystick";  // x to the right, y forward, within the unit circle
inline constexpr std::string_view kTouchpad = "Touchpad";  // drag of this frame; x to the right, y upward

inline constexpr std::string_view kJumpBtn = "jumpBtn";
inline constexpr std::string_view kCrouchBtn = "crouchBtn";
inline constexpr std::string_view kRunBtn = "runBtn";
inline constexpr std::string_view kPunchBtn = "punchBtn";
inline constexpr std::string_view kKickBtn = "kickBtn";
inline constexpr std::string_view kGuardBtn = "guardBtn";
inline constexpr std::string_view kFireBtnH = "fireBtnH";
inline constexpr std::string_view kFireBtnV = "fireBtnV";
inline constexpr std::string_view kFireBtn2 = "fireBtn2";
inline constexpr std::string_view kThrowBtn = "throwBtn";
inline constexpr std::string_view kPickupPropBtn = "pickupPropBtn";
inline constexpr std::string_view kDropPropBtn = "dropPropBtn";
inline constexpr std::string_view kToggleGrabBtn = "toggleGrabBtn";
inline constexpr std::string_view kTalkBtn = "talkBtn";
inline constexpr std::string_view kGetInBtn = "getInBtn";
inline constexpr std::string_view kGetOffBtn = "getOffBtn";
inline constexpr std::string_view kBrakeBtn = "brakeBtn";
inline constexpr std::string_view kLookForwardBtn = "lookForwardBtn";

inline constexpr std::array<std::string_view, 2> kAxes = {kJoystick, kTouchpad};

inline constexpr std::array<std::string_view, 18> kButtons = {
    kJumpBtn,  kCrouchBtn,     kRunBtn,      kPunchBtn,      kKickBtn,  kGuardBtn,  kFireBtnH,  kFireBtnV,      kFireBtn2, kThrowBtn,
    kPickupPropBtn, kDropPropBtn, kToggleGrabBtn, kTalkBtn, kGetInBtn, kGetOffBtn, kBrakeBtn, kLookForwardBtn,
};

constexpr bool isAxis(std::string_view name)
{
    for (auto axis : kAxes)
        if (axis == name)
            return true;
    return false;
}

// The game-over panel's buttons: touch buttons that scripts press like any
// other, laid out on that panel rather than on the play HUD, and bound to no
// key or pad control, so no key of play restarts or quits by accident.
inline constexpr std::string_view kReloadBtn = "reloadBtn";
inline constexpr std::string_view kReloadAdsBtn = "reloadAdsBtn";
inline constexpr std::string_view kQuitBtn = "quitBtn";
inline constexpr std::array<std::string_view, 3> kGameOverButtons = {kReloadBtn, kReloadAdsBtn, kQuitBtn};

// The debug tools' buttons: the HUD's button that opens and closes the debug
// panel, and the warp to the next warp point. Keys only; no pad control.
inline constexpr std::string_view kDebugBtn = "debugBtn";
inline constexpr std::string_view kWarpBtn = "warpBtn";
inline constexpr std::array<std::string_view, 2> kDebugButtons = {kDebugBtn, kWarpBtn};

constexpr bool isButton(std::string_view name)
{
    for (auto button : kButtons)
        if (button == name)
            return true;
    for (auto button : kGameOverButtons)
        if (button == name)
            return true;
    for (auto button : kDebugButtons)
        if (button == name)
            return true;
    return false;
}

} // namespace torvel::touch
