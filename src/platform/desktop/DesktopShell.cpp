/*
 * Loads the player's settings once and works on that copy in memory. The apply functions push it
 * out to the window, the volumes and the language, and save writes it back. Changing a setting has
 * no effect by itself: the caller applies and saves it.
 */
#include "platform/desktop/DesktopShell.h"

#include "platform/app/Window.h"
#include "platform/core/AppContext.h"
#include "platform/core/Language.h"
#include "platform/core/Log.h"
#include "platform/input/KeymapError.h"

#include <tuple>

namespace torvel {

DesktopShell::DesktopShell(SettingsFile file, PlayerKeymap keymap)
    : m_file(std::move(file)), m_keymap(std::move(keymap))
{
    SettingsFile::Loaded loaded = m_file.load();
    m_settings = std::move(loaded.settings);
    if (loaded.problem.empty())
        return;
    m_loadProblem = loaded.problem;
    Log::warning("the settings file is damaged and was replaced by the defaults: " + loaded.problem,
                 loaded.keptAside.empty() ? "" : "kept as " + loaded.keptAside.string());
    // Puts a readable file in place now rather than at the next settings change.
    save();
}

void DesktopShell::applyAll()
{
    applyWindow();
    applyAudio();
    applyLanguage();
}

void DesktopShell::applyWindow()
{
    // Without a window the choice just waits in m_settings for a later call.
    if (m_window == nullptr)
        return;
    const Resolution size = m_settings.resolutionFor(m_settings.windowMode);
    switch (m_settings.windowMode) {
    case WindowMode::Windowed:
        m_window->setFullscreen(false);
        m_window->setSize(size.width, size.height);
        break;
    case WindowMode::Fullscreen:
        m_window->setFullscreen(true);
        break;
    case WindowMode::PresetMid:
    case WindowMode::PresetHigh:
        m_window->setFullscreenResolution(size.width, size.height);
        break;
    }
}

void DesktopShell::applyAudio() const
{
    AppContext::Volumes& volumes = AppContext::current().volumes;
    // With a saved master volume of 0.8, a muted run plays at 0 while m_settings keeps 0.8.
    volumes.master = m_muted ? 0.0f : m_settings.masterVolume;
    volumes.music = m_settings.musicVolume;
    volumes.effects = m_settings.effectsVolume;
}

void DesktopShell::applyLanguage() const
{
    if (m_settings.language == UserSettings::kLanguageSystem)
        Language::resetToEnvironment();
    else
        Language::set(Language::parse(m_settings.language));
}

Keymap DesktopShell::keymap()
{
    try {
        return m_keymap.build(m_settings);
    } catch (const KeymapError& e) {
        Log::warning(std::string("the rebound keys could not be used and were dropped: ") + e.what());
        // One bad entry clears all the rebinds. The second build stands outside the try, so an
        // error in the shipped keymap itself reaches the caller.
        m_settings.rebinds.clear();
        return m_keymap.build(m_settings);
    }
}

void DesktopShell::overrideWindowForRun(WindowMode mode, Resolution size)
{
    // Keeps the first pair: a second override would otherwise record the first one as the player's
    // choice.
    if (!m_savedWindow)
        m_savedWindow = std::pair{m_settings.windowMode, m_settings.windowSize};
    m_settings.windowMode = mode;
    m_settings.windowSize = size;
}

bool DesktopShell::save() const
{
    UserSettings saved = m_settings;
    if (m_savedWindow)
        std::tie(saved.windowMode, saved.windowSize) = *m_savedWindow;
    if (auto failed = m_file.save(saved)) {
        Log::warning("cannot save the settings: " + *failed, m_file.path().string());
        return false;
    }
    return true;
}

} // namespace torvel
