#pragma once
// What a desktop run keeps across its scenes: the player's settings with the
// file they live in, the shipped keymap the rebinds lie over, and the window
// they change. applyAll puts every setting into effect (the window's mode and
// size, the volumes in AppContext, the language); the pause menu calls the
// narrower apply functions as the player changes one thing, then save. A
// --mute run plays silent whatever the saved volumes say, and saves them as
// they were.
#include "platform/desktop/PlayerKeymap.h"
#include "platform/desktop/SettingsFile.h"
#include "platform/desktop/UserSettings.h"

#include <optional>
#include <string>
#include <utility>

namespace torvel {

class Window;

class DesktopShell {
public:
    DesktopShell(SettingsFile file, PlayerKeymap keymap);

    UserSettings& settings() { return m_settings; }
    const UserSettings& settings() const { return m_settings; }
    const PlayerKeymap& playerKeymap() const { return m_keymap; }
    // What was wrong with the settings file at start (kept aside), or empty.
    const std::string& loadProblem() const { return m_loadProblem; }

    void setMuted(bool muted) { m_muted = muted; }
    // A window asked for on the command line, for this run only: saving keeps
    // the saved choice until the player picks a window in the settings.
    void overrideWindowForRun(WindowMode mode, Resolution size);
    void windowChosen() { m_savedWindow.reset(); }
    void attachWindow(Window& window) { m_window = &window; }
    void detachWindow() { m_window = nullptr; }

    void applyAll();
    void applyWindow();
    void applyAudio() const;
    void applyLanguage() const;
    // The keymap with the rebinds; a rebind that no longer reads is dropped
    // with a warning, so a bad entry never costs the player the keyboard.
    Keymap keymap();
    // Writes settings.json; a failure is logged and play goes on.
    bool save() const;

private:
    SettingsFile m_file;
    PlayerKeymap m_keymap;
    UserSettings m_settings;
    std::string m_loadProblem;
    bool m_muted = false;
    std::optional<std::pair<WindowMode, Resolution>> m_savedWindow;  // while the command line's window is in use
    Window* m_window = nullptr;  // the run's window while one is attached; never owned
};

} // namespace torvel
