#pragma once
// The on-screen controls as a source of the touch controls. The app reports
// pointer and touch contacts (down, move, up, each with an id) in screen
// pixels; a contact takes what lies under it when it goes down — a visible
// button first (the topmost), else the joystick circle, else the touchpad — and
// keeps it until it lifts, even if it slides off. The joystick's deflection is
// the contact's offset from the centre over the radius, y upward, clamped to
// the unit circle; the touchpad reports the drag since the last frame. A
// button is held while any contact holds it; hiding a button releases it.
#include "platform/core/Math.h"
#include "platform/input/InputSource.h"
#include "platform/input/OnScreenLayout.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvel {

class OnScreenSource final : public InputSource {
public:
    enum class Target { None, Joystick, Touchpad, Button };
    struct Hit {
        Target target = Target::None;
        std::string button;  // for Target::Button
    };

    explicit OnScreenSource(OnScreenLayout layout);

    // Replaces the layout (a resize, a new screen); every contact is let go.
    void setLayout(OnScreenLayout layout);
    const OnScreenLayout& layout() const { return m_layout; }
    void setButtonVisible(std::string_view name, bool visible);

    Hit hitTest(Vec2 point) const;
    void pointerDown(int id, Vec2 point);
    void pointerMove(int id, Vec2 point);
    void pointerUp(int id, Vec2 point);
    void releaseAll();

    // For drawing: the stick's current deflection and which buttons are down.
    Vec2 joystickDeflection() const { return m_joystick; }
    bool isButtonHeld(std::string_view name) const;

    void poll(const InputTime& time, InputFeed& feed) override;

private:
    struct Contact {
        Hit hit;
        Vec2 last{0.0f};
    };

    Vec2 deflectionAt(Vec2 point) const;
    void grab(const std::string& button);
    void letGo(const std::string& button);
    void endContact(std::map<int, Contact>::iterator contact);

    OnScreenLayout m_layout;
    std::map<int, Contact> m_contacts;
    std::optional<int> m_joystickOwner;
    std::optional<int> m_touchpadOwner;
    std::map<std::string, int, std::less<>> m_buttonHolds;  // contacts on each button
    std::vector<std::pair<std::string, bool>> m_edges;     // button, pressed; since the last poll
    Vec2 m_joystick{0.0f};
    Vec2 m_dragPixels{0.0f};
};

} // namespace torvel
