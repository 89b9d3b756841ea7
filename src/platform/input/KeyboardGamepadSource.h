#pragma once
// Keyboard, mouse and gamepad as a source of the touch controls, by a Keymap:
// direction keys and a stick drive "Joystick", a mouse drag and a stick drive
// "Touchpad", keys, gamepad buttons and triggers press the named buttons. The
// app hands it every window event through handleSdlEvent; presses and
// releases are queued in order and fed at the next poll, so a tap between two
// frames still counts. Losing the window's focus releases everything, so no
// key stays stuck down. Opens game controllers as they are plugged in.
// It also keeps which device the player used last (a key, the pad, a finger on
// the screen), so prompts can name the key or pad button of an action.
#include "platform/core/Math.h"
#include "platform/input/InputSource.h"
#include "platform/input/Keymap.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace torvel {

class KeyboardGamepadSource final : public InputSource {
public:
    // Until the player touches anything, a window's player is at the keyboard.
    enum class Device { Keyboard, Gamepad, Touch };

    explicit KeyboardGamepadSource(Keymap keymap);
    ~KeyboardGamepadSource() override;
    KeyboardGamepadSource(const KeyboardGamepadSource&) = delete;
    KeyboardGamepadSource& operator=(const KeyboardGamepadSource&) = delete;

    void handleSdlEvent(const SDL_Event& event);
    // Opens the pads already plugged in: their arrival events went to the
    // scene before (a reload) or came before the game listened.
    void openAttachedControllers();
    void poll(const InputTime& time, InputFeed& feed) override;

    const Keymap& keymap() const { return m_keymap; }
    // A rebind or a new camera speed; whatever was held is let go first.
    void setKeymap(Keymap keymap);
    // Lets go of every key, button and stick (lost focus, the game paused).
    void releaseAll();
    Device lastDevice() const { return m_lastDevice; }
    // The first key or pad button ("E", "Y", "LT") bound to `button` on the
    // device used last; empty for a finger on the screen or an unbound button.
    std::string hintFor(std::string_view button) const;

private:
    static constexpr int kPadAxes = 6;
    struct PadState {
        std::set<int> buttons;
        std::array<float, kPadAxes> axes{};  // -1 to 1; triggers 0 to 1
    };
    struct ControllerCloser {
        void operator()(_SDL_GameController* controller) const;
    };

    void noteDevice(const SDL_Event& event);
    void handleKey(const SDL_Event& event);
    void handleMouse(const SDL_Event& event);
    void handlePad(const SDL_Event& event);
    void handleDevice(const SDL_Event& event);
    void openController(int deviceIndex);
    void refreshButtons();
    bool isHeld(const ButtonBinding& binding) const;
    bool anyKey(const std::vector<int>& keys) const;
    Vec2 joystick() const;
    Vec2 stick(const StickBinding& binding) const;

    Keymap m_keymap;
    std::set<int> m_keys;
    std::map<int, PadState> m_pads;  // by joystick instance id
    std::map<int, std::unique_ptr<_SDL_GameController, ControllerCloser>> m_controllers;
    std::set<std::string, std::less<>> m_heldButtons;
    std::vector<std::pair<std::string, bool>> m_edges;  // button, pressed; since the last poll
    Vec2 m_dragPixels{0.0f};                             // since the last poll; y downward as on screen
    Device m_lastDevice = Device::Keyboard;
};

} // namespace torvel
