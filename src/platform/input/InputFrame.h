#pragma once
// What the touch controls hold for one frame: the value of each axis and, for
// every button that has ever changed, whether it went down this frame, is held,
// or went up this frame. InputService builds one per frame; TouchControls reads
// it; InputRecorder writes the differences between successive ones.
#include "platform/core/Math.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace torvel {

struct ButtonLatch {
    bool down = false;  // pressed in this frame
    bool held = false;
    bool up = false;    // released in this frame

    bool operator==(const ButtonLatch&) const = default;
};

class InputFrame {
public:
    InputFrame();

    // Zero for an axis that does not exist.
    Vec2 axis(std::string_view name) const;
    // All false for a button that never changed.
    ButtonLatch button(std::string_view name) const;

    // Only the known axes are kept; other names are ignored.
    void setAxis(std::string_view name, Vec2 value);
    ButtonLatch& buttonSlot(std::string_view name);
    // Clears Down and Up; held buttons stay held.
    void beginFrame();

    const std::map<std::string, Vec2, std::less<>>& axes() const { return m_axes; }
    const std::map<std::string, ButtonLatch, std::less<>>& buttons() const { return m_buttons; }

    bool operator==(const InputFrame&) const = default;
    // One line such as "Joystick(0,1) Touchpad(0,0) punchBtn[down held]", for test messages.
    std::string describe() const;

private:
    std::map<std::string, Vec2, std::less<>> m_axes;
    std::map<std::string, ButtonLatch, std::less<>> m_buttons;
};

} // namespace torvel
