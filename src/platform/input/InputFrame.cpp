/*
 * Keeps axis values and button latches by name. The constructor creates the axes from
 * touch::kAxes, and setAxis writes only to those, while a button gets its entry on the first call
 * of buttonSlot. beginFrame has to run before a frame's changes are latched, or the edges of the
 * frame before would show again.
 */
#include "platform/input/InputFrame.h"

#include "platform/input/TouchControlNames.h"

#include <sstream>

namespace torvel {

InputFrame::InputFrame()
{
    for (auto name : touch::kAxes)
        m_axes.emplace(std::string(name), Vec2(0.0f));
}

Vec2 InputFrame::axis(std::string_view name) const
{
    auto it = m_axes.find(name);
    return it == m_axes.end() ? Vec2(0.0f) : it->second;
}

ButtonLatch InputFrame::button(std::string_view name) const
{
    auto it = m_buttons.find(name);
    return it == m_buttons.end() ? ButtonLatch{} : it->second;
}

void InputFrame::setAxis(std::string_view name, Vec2 value)
{
    auto it = m_axes.find(name);
    if (it != m_axes.end())
        it->second = value;
}

// The reference stays valid while other buttons are added, because map entries do not move.
ButtonLatch& InputFrame::buttonSlot(std::string_view name)
{
    auto it = m_buttons.find(name);
    if (it == m_buttons.end())
        it = m_buttons.emplace(std::string(name), ButtonLatch{}).first;
    return it->second;
}

void InputFrame::beginFrame()
{
    for (auto& [name, latch] : m_buttons) {
        latch.down = false;
        latch.up = false;
    }
}

std::string InputFrame::describe() const
{
    std::ostringstream out;
    for (const auto& [name, value] : m_axes)
        out << name << '(' << value.x << ',' << value.y << ") ";
    for (const auto& [name, latch] : m_buttons) {
        // Idle buttons are left out, while axes are listed even at zero.
        if (!latch.down && !latch.held && !latch.up)
            continue;
        out << name << '[' << (latch.down ? "down " : "") << (latch.held ? "held" : "") << (latch.up ? " up" : "")
            << "] ";
    }
    return out.str();
}

} // namespace torvel
