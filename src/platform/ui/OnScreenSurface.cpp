/*
 * Turns the touch zones drawn in a frame into the input source's layout, and passes pointers and
 * queries on to that source. Each setZones builds a full candidate layout and compares its
 * geometry with the current one: a difference replaces the layout, otherwise only button
 * visibility is brought up to date. The source is used without a null check, so it must be set.
 */
#include "platform/ui/OnScreenSurface.h"

#include "platform/input/TouchControlNames.h"

#include <algorithm>
#include <set>

namespace torvel {

namespace {

bool sameRect(const ScreenRect& a, const ScreenRect& b)
{
    return a.min == b.min && a.max == b.max;
}

} // namespace

OnScreenSurface::OnScreenSurface(std::shared_ptr<OnScreenSource> source) : m_source(std::move(source)) {}

void OnScreenSurface::setZones(std::vector<TouchZone> zones)
{
    OnScreenLayout next = layoutFor(zones);
    if (!sameGeometry(next, m_source->layout())) {
        m_source->setLayout(std::move(next));
        return;
    }
    // The geometry matches, so the contacts can stay: only buttons whose visibility differs from
    // this frame's zones are switched.
    std::set<std::string, std::less<>> shown;
    for (const TouchZone& zone : zones)
        if (zone.kind == TouchZone::Kind::Button)
            shown.insert(zone.name);
    for (const OnScreenButton& button : m_source->layout().buttons)
        if (button.visible != shown.contains(button.name))
            m_source->setButtonVisible(button.name, !button.visible);
}

OnScreenLayout OnScreenSurface::layoutFor(const std::vector<TouchZone>& zones) const
{
    OnScreenLayout layout;
    // The zones do not carry this setting, so it is taken over from the current layout; a
    // replacement would otherwise lose it.
    layout.touchpadPerPixel = m_source->layout().touchpadPerPixel;
    // No stick or pad drawn: nothing can hit them.
    layout.joystickCenter = Vec2(-1.0e6f);
    layout.joystickHitRadius = 0.0f;
    // With min beyond max, no point can lie within both bounds.
    layout.touchpad = ScreenRect{Vec2(1.0f), Vec2(0.0f)};
    // Buttons keep the order of the last layout, so hiding and showing panels
    // does not count as a change; new ones go at the end (drawn on top).
    layout.buttons = m_source->layout().buttons;
    // All start hidden and keep their last rectangle; a zone of the same name below shows the
    // button again and updates the rectangle.
    for (auto& button : layout.buttons)
        button.visible = false;
    for (const TouchZone& zone : zones) {
        const ScreenRect rect{zone.rect.min, zone.rect.max};
        if (zone.kind == TouchZone::Kind::Joystick) {
            // The circle fits the shorter side: a 200 x 160 zone gives a drawn radius of 80 and a
            // hit radius of 100.
            const float radius = std::min(zone.rect.size().x, zone.rect.size().y) * 0.5f;
            layout.joystickCenter = zone.rect.center();
            layout.joystickRadius = radius;
            layout.joystickHitRadius = radius * kJoystickReach;
        } else if (zone.kind == TouchZone::Kind::Touchpad) {
            layout.touchpad = rect;
        } else {
            auto known = std::find_if(layout.buttons.begin(), layout.buttons.end(),
                                      [&](const OnScreenButton& b) { return b.name == zone.name; });
            if (known == layout.buttons.end())
                layout.buttons.push_back(OnScreenButton{zone.name, rect, true});
            else
                *known = OnScreenButton{zone.name, rect, true};
        }
    }
    return layout;
}

// Visibility is left out on purpose of the comparison, since setZones handles it without a
// replacement. Buttons are compared by position in the list, which works because layoutFor keeps
// their order.
bool OnScreenSurface::sameGeometry(const OnScreenLayout& a, const OnScreenLayout& b)
{
    if (a.joystickCenter != b.joystickCenter || a.joystickRadius != b.joystickRadius ||
        !sameRect(a.touchpad, b.touchpad) || a.buttons.size() != b.buttons.size())
        return false;
    for (std::size_t i = 0; i < a.buttons.size(); ++i)
        if (a.buttons[i].name != b.buttons[i].name || !sameRect(a.buttons[i].rect, b.buttons[i].rect))
            return false;
    return true;
}

// Returns false without telling the source when nothing is hit, which leaves the pointer free for
// another taker.
bool OnScreenSurface::pointerDown(int pointerId, const Vec2& screen)
{
    if (m_source->hitTest(screen).target == OnScreenSource::Target::None)
        return false;
    m_source->pointerDown(pointerId, screen);
    return true;
}

void OnScreenSurface::pointerMove(int pointerId, const Vec2& screen)
{
    m_source->pointerMove(pointerId, screen);
}

void OnScreenSurface::pointerUp(int pointerId, const Vec2& screen)
{
    m_source->pointerUp(pointerId, screen);
}

bool OnScreenSurface::isHeld(const std::string& buttonName) const
{
    return m_source->isButtonHeld(buttonName);
}

// Only the joystick has an axis here; other names read as zero.
Vec2 OnScreenSurface::axis(const std::string& axisName) const
{
    return axisName == touch::kJoystick ? m_source->joystickDeflection() : Vec2(0.0f);
}

} // namespace torvel
