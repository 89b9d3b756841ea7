#pragma once
// How keyboard, mouse and gamepad drive the touch controls, as read from
// data/input/keymap.json by KeymapReader. Codes are the window library's
// (scancodes, which follow the key's place rather than its letter, so WASD
// stays WASD on any layout; game-controller buttons and axes; mouse buttons),
// kept as plain integers so no header the game includes pulls in the library.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace torvel {

struct StickBinding {
    int xAxis = -1;  // -1: no stick
    int yAxis = -1;
    bool bound() const { return xAxis >= 0 && yAxis >= 0; }
};

struct ButtonBinding {
    std::vector<int> keys;
    std::vector<int> gamepadButtons;
    std::vector<int> gamepadTriggers;  // held while the trigger is pulled past half way
};

struct Keymap {
    enum Direction { Up, Down, Left, Right };
    static constexpr int kMouseAnyMotion = 0;  // the touchpad follows the mouse without a button
    static constexpr int kMouseNone = -1;

    std::array<std::vector<int>, 4> joystickKeys;  // by Direction
    StickBinding joystickStick;
    float stickDeadZone = 0.15f;                   // of a stick's full deflection

    int touchpadMouseButton = kMouseNone;          // mouse button whose drag moves the touchpad
    float touchpadPerPixel = 0.1f;                 // touchpad units per pixel of drag
    StickBinding touchpadStick;
    float touchpadStickPerSecond = 40.0f;          // touchpad units per second at full deflection
    bool touchpadInvertY = false;                  // the player's camera inversion

    std::map<std::string, ButtonBinding, std::less<>> buttons;
};

} // namespace torvel
