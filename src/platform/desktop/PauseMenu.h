#pragma once
// The desktop game's menus over one scene: a pause button on screen while the
// game runs; Esc, the pad's start button or that button pause the scene
// (Scene::setPaused, so game and real time stand) and open the menu: resume,
// settings, controls, quit. F1 opens the controls help, paused too. The
// settings page changes the DesktopShell's settings, applies and saves each
// change at once, and rebinds a control by taking the next key or pad button
// pressed. A service of the scene: it draws in beginGui, after the canvases.
// The app passes it every window event first; while it is paused the game's
// devices get none (they are let go when the pause begins).
#include "platform/core/Math.h"
#include "platform/scene/SceneService.h"

#include <memory>
#include <string>

union SDL_Event;

namespace torvel {

class DesktopShell;
class KeyboardGamepadSource;
class Scene;
class UiService;
struct TouchZone;

class PauseMenu final : public SceneService {
public:
    enum class Page { None, Menu, Settings, Controls, TouchLayout };

    PauseMenu(Scene& scene, std::shared_ptr<DesktopShell> shell, std::shared_ptr<KeyboardGamepadSource> keys);

    // True when the menu took the event (the game's devices must not see it).
    bool handleSdlEvent(const SDL_Event& event);
    bool paused() const { return m_page != Page::None; }
    Page page() const { return m_page; }
    void open(Page page);
    void resume();

    void beginGui(Scene& scene) override;

private:
    enum class Capture { None, Key, Pad };

    bool handleCapture(const SDL_Event& event);
    void back();
    void drawPauseButton();
    void drawMenu();
    void drawSettings();
    void drawDisplaySettings();
    void drawSoundSettings();
    void drawGameSettings();
    void drawRebinding();
    void drawConflicts();
    void drawControls();
    void drawTouchLayout(UiService& ui);
    void drawTouchLayoutTools();
    void editTouch(const TouchZone& zone, Vec2 moveBy, float scaleBy, Vec2 display);
    void settingsChanged();
    void keymapChanged();

    Scene& m_scene;  // the scene this service belongs to, which outlives it
    std::shared_ptr<DesktopShell> m_shell;  // shared: the run's, and it may end before its last scene
    std::shared_ptr<KeyboardGamepadSource> m_keys;
    Page m_page = Page::None;
    Capture m_capture = Capture::None;
    std::string m_captureControl;
    std::string m_touchSelected;  // the control last grabbed in the layout editor
    float m_touchScaleBy = 1.0f;  // asked by the editor's buttons this frame
};

} // namespace torvel
