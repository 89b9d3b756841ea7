#pragma once
// What the player chose in the settings screen, kept in settings.json by
// SettingsFile: the window, the volumes, the language, the camera, the
// on-screen controls and their places, and rebound keys and pad buttons. The
// rebinds are an override of the shipped keymap, control by control, so a
// control the player never touched follows the keymap as shipped. Game
// progress is not here: it stays in the preference store.
#include "platform/ui/TouchPlacement.h"

#include <map>
#include <string>
#include <vector>

namespace torvel {

// Full screen presets 960x540 and 1920x1080 are the scene flow's two
// screen-resolution presets; kept here until the app layer's own ones land.
enum class WindowMode { Windowed, Fullscreen, PresetMid, PresetHigh };

struct Resolution {
    int width = 1280;
    int height = 720;
    bool operator==(const Resolution&) const = default;
};

struct ButtonRebind {
    std::vector<std::string> keys;     // key names as the keymap writes them ("J", "Left Shift")
    std::vector<std::string> gamepad;  // pad buttons and triggers ("x", "righttrigger")
    bool operator==(const ButtonRebind&) const = default;
};

struct UserSettings {
    static constexpr const char* kLanguageSystem = "system";

    WindowMode windowMode = WindowMode::Windowed;
    Resolution windowSize;  // in windowed mode
    float masterVolume = 1.0f;
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;
    std::string language = kLanguageSystem;  // "ja", "en" or "system"
    float cameraSensitivity = 1.0f;           // a factor of the keymap's and the touch layout's drag speeds
    bool invertCamera = false;                // vertical orbit the other way
    bool showTouchControls = true;
    std::map<std::string, ButtonRebind, std::less<>> rebinds;       // by control name
    TouchPlacements touchLayout;  // by control name ("Joystick", "Touchpad", "jumpBtn")

    bool operator==(const UserSettings&) const = default;

    // The window size a mode asks for; windowed, the chosen size.
    Resolution resolutionFor(WindowMode mode) const;
    static bool isFullscreen(WindowMode mode) { return mode != WindowMode::Windowed; }
};

} // namespace torvel
