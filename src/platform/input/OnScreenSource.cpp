/*
 * Turns pointer contacts into stick, drag and button state that poll hands to the feed.
 * pointerDown fixes a contact's target, pointerMove updates the stick or adds up the drag, and
 * each way a contact can end goes through endContact, which frees what it held. Button holds are
 * counted per name and their changes queued as edges, so poll reports them in the order they
 * happened.
 */
#include "platform/input/OnScreenSource.h"

#include "platform/input/TouchControlNames.h"

#include <glm/geometric.hpp>

namespace torvel {

OnScreenSource::OnScreenSource(OnScreenLayout layout) : m_layout(std::move(layout)) {}

void OnScreenSource::setLayout(OnScreenLayout layout)
{
    // Contacts end while the old layout is still in place; the releases they queue stay in m_edges
    // for the next poll.
    releaseAll();
    m_layout = std::move(layout);
}

void OnScreenSource::setButtonVisible(std::string_view name, bool visible)
{
    for (auto& button : m_layout.buttons)
        if (button.name == name)
            button.visible = visible;
    if (visible)
        return;
    // A button hidden under a finger must not stay down: its contacts end here.
    for (auto it = m_contacts.begin(); it != m_contacts.end();) {
        // endContact erases the map entry, so the next iterator is taken first; erasing from a map
        // leaves the others valid.
        auto next = std::next(it);
        if (it->second.hit.target == Target::Button && it->second.hit.button == name)
            endContact(it);
        it = next;
    }
}

OnScreenSource::Hit OnScreenSource::hitTest(Vec2 point) const
{
    for (auto it = m_layout.buttons.rbegin(); it != m_layout.buttons.rend(); ++it)
        if (it->visible && it->rect.contains(point))
            return Hit{Target::Button, it->name};
    if (glm::distance(point, m_layout.joystickCenter) <= m_layout.joystickHitRadius)
        return Hit{Target::Joystick, {}};
    if (m_layout.touchpad.contains(point))
        return Hit{Target::Touchpad, {}};
    return {};
}

void OnScreenSource::pointerDown(int id, Vec2 point)
{
    // A contact that never reported its end (a lost event) ends before the new one.
    if (auto old = m_contacts.find(id); old != m_contacts.end())
        endContact(old);
    Hit hit = hitTest(point);
    // A second finger on a stick or touchpad already in use is stored with no target, so it moves
    // nothing, even after the first finger lifts.
    if ((hit.target == Target::Joystick && m_joystickOwner) || (hit.target == Target::Touchpad && m_touchpadOwner))
        hit = Hit{};
    switch (hit.target) {
    case Target::Button:
        grab(hit.button);
        break;
    case Target::Joystick:
        m_joystickOwner = id;
        m_joystick = deflectionAt(point);
        break;
    case Target::Touchpad:
        m_touchpadOwner = id;
        break;
    case Target::None:
        break;
    }
    m_contacts[id] = Contact{std::move(hit), point};
}

void OnScreenSource::pointerMove(int id, Vec2 point)
{
    auto it = m_contacts.find(id);
    if (it == m_contacts.end())
        return;
    Contact& contact = it->second;
    if (contact.hit.target == Target::Joystick)
        m_joystick = deflectionAt(point);
    else if (contact.hit.target == Target::Touchpad)
        m_dragPixels += point - contact.last;
    contact.last = point;
}

void OnScreenSource::pointerUp(int id, Vec2 point)
{
    auto it = m_contacts.find(id);
    if (it == m_contacts.end())
        return;
    // The last stretch of movement still counts towards the drag; pointerMove neither adds nor
    // erases contacts, so the iterator stays valid.
    pointerMove(id, point);
    endContact(it);
}

void OnScreenSource::releaseAll()
{
    while (!m_contacts.empty())
        endContact(m_contacts.begin());
}

bool OnScreenSource::isButtonHeld(std::string_view name) const
{
    auto it = m_buttonHolds.find(name);
    return it != m_buttonHolds.end() && it->second > 0;
}

void OnScreenSource::poll(const InputTime& /*time*/, InputFeed& feed)
{
    for (const auto& [button, pressed] : m_edges) {
        if (pressed)
            feed.press(button);
        else
            feed.release(button);
    }
    m_edges.clear();
    feed.setAxis(touch::kJoystick, m_joystick);
    feed.setAxis(touch::kTouchpad, Vec2(m_dragPixels.x, -m_dragPixels.y) * m_layout.touchpadPerPixel);
    m_dragPixels = Vec2(0.0f);
}

Vec2 OnScreenSource::deflectionAt(Vec2 point) const
{
    if (m_layout.joystickRadius <= 0.0f)
        return Vec2(0.0f);
    // Screen y grows downward; the stick's y is forward, up the screen.
    const Vec2 offset = point - m_layout.joystickCenter;
    const Vec2 deflection = Vec2(offset.x, -offset.y) / m_layout.joystickRadius;
    const float length = glm::length(deflection);
    // Dividing by the length keeps the direction: with a radius of 100, an offset of (300, -400)
    // becomes (3, 4), of length 5, and then (0.6, 0.8).
    return length > 1.0f ? deflection / length : deflection;
}

void OnScreenSource::grab(const std::string& button)
{
    // Only the first finger on a button queues a press, and only the last to leave queues the
    // release in letGo.
    if (++m_buttonHolds[button] == 1)
        m_edges.emplace_back(button, true);
}

void OnScreenSource::letGo(const std::string& button)
{
    auto it = m_buttonHolds.find(button);
    if (it == m_buttonHolds.end() || it->second == 0)
        return;
    if (--it->second == 0)
        m_edges.emplace_back(button, false);
}

void OnScreenSource::endContact(std::map<int, Contact>::iterator contact)
{
    const int id = contact->first;
    // Copied, since the erase below destroys the contact and letGo still needs the button's name.
    const Hit hit = contact->second.hit;
    m_contacts.erase(contact);
    if (hit.target == Target::Button)
        letGo(hit.button);
    if (m_joystickOwner == id) {
        m_joystickOwner.reset();
        m_joystick = Vec2(0.0f);
    }
    if (m_touchpadOwner == id)
        m_touchpadOwner.reset();
}

} // namespace torvel
