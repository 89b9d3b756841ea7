/*
 * Gathers SDL events into held keys, pad states and mouse travel, and turns them into the touch
 * controls by the keymap. A key or pad change is followed by refreshButtons(), which works out
 * anew whether each bound button is held and queues an edge when that differs from m_heldButtons.
 * poll() hands the queued edges on in order, sets both axes from the current state, and empties
 * the queue and the drag. Events must therefore reach handleSdlEvent() before the poll of the
 * frame that should show them.
 */
#include "platform/input/KeyboardGamepadSource.h"

#include "platform/input/TouchControlNames.h"

#include <SDL.h>
#include <glm/geometric.hpp>

#include <cmath>

namespace torvel {
namespace {

constexpr float kTriggerThreshold = 0.5f;

// The raw range is lopsided, -32768 to 32767, so each side is divided by its own end and both
// reach exactly 1 in size.
float axisValue(Sint16 raw) { return raw < 0 ? raw / 32768.0f : raw / 32767.0f; }

// Pad buttons as their printed names; the window library's own names are
// lower case ("x", "leftshoulder").
std::string padButtonName(int button)
{
    switch (button) {
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "RB";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "L3";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "R3";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "D-pad Up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "D-pad Down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "D-pad Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "D-pad Right";
    case SDL_CONTROLLER_BUTTON_BACK: return "Back";
    case SDL_CONTROLLER_BUTTON_START: return "Start";
    default: break;
    }
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    std::string upper = name ? name : "";
    for (char& c : upper)
        c = static_cast<char>(SDL_toupper(c));
    return upper;
}

std::string padTriggerName(int axis) { return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "LT" : "RT"; }

} // namespace

void KeyboardGamepadSource::ControllerCloser::operator()(_SDL_GameController* controller) const
{
    SDL_GameControllerClose(controller);
}

KeyboardGamepadSource::KeyboardGamepadSource(Keymap keymap) : m_keymap(std::move(keymap)) {}

KeyboardGamepadSource::~KeyboardGamepadSource() = default;

void KeyboardGamepadSource::openAttachedControllers()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_IsGameController(index))
            openController(index);
}

// Opening a pad that is open already only counts it again; the old handle's
// close takes that back.
void KeyboardGamepadSource::openController(int deviceIndex)
{
    // Keyed by instance id because later events name the pad by it; a pad that fails to open
    // leaves the map as it was.
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        m_controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))].reset(controller);
}

std::string KeyboardGamepadSource::hintFor(std::string_view button) const
{
    const auto binding = m_keymap.buttons.find(button);
    if (binding == m_keymap.buttons.end())
        return "";
    const ButtonBinding& b = binding->second;
    if (m_lastDevice == Device::Keyboard && !b.keys.empty())
        return SDL_GetScancodeName(static_cast<SDL_Scancode>(b.keys.front()));
    if (m_lastDevice == Device::Gamepad && !b.gamepadButtons.empty())
        return padButtonName(b.gamepadButtons.front());
    if (m_lastDevice == Device::Gamepad && !b.gamepadTriggers.empty())
        return padTriggerName(b.gamepadTriggers.front());
    return "";
}

void KeyboardGamepadSource::handleSdlEvent(const SDL_Event& event)
{
    // Runs ahead of the switch because a finger event changes the last device but has no case
    // below.
    noteDevice(event);
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handleKey(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        handleMouse(event);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        handlePad(event);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
        handleDevice(event);
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            releaseAll();
        break;
    default:
        break;
    }
}

// A stick resting near its centre sends motion too; only a push counts as use.
void KeyboardGamepadSource::noteDevice(const SDL_Event& event)
{
    if (event.type == SDL_KEYDOWN)
        m_lastDevice = Device::Keyboard;
    else if (event.type == SDL_CONTROLLERBUTTONDOWN)
        m_lastDevice = Device::Gamepad;
    else if (event.type == SDL_CONTROLLERAXISMOTION && std::abs(axisValue(event.caxis.value)) > kTriggerThreshold)
        m_lastDevice = Device::Gamepad;
    else if (event.type == SDL_FINGERDOWN)
        m_lastDevice = Device::Touch;
}

void KeyboardGamepadSource::poll(const InputTime& time, InputFeed& feed)
{
    for (const auto& [button, pressed] : m_edges) {
        if (pressed)
            feed.press(button);
        else
            feed.release(button);
    }
    m_edges.clear();
    feed.setAxis(touch::kJoystick, joystick());
    // Screen y grows downward; the touchpad's y is upward, as on a phone's drag.
    const Vec2 drag = Vec2(m_dragPixels.x, -m_dragPixels.y) * m_keymap.touchpadPerPixel;
    // A drag is a distance already travelled, but a stick is a speed and needs the frame's time:
    // at 40 units a second, full deflection over 0.05 s adds 2 units, as much as 20 pixels of drag
    // at 0.1 each.
    const Vec2 turn = stick(m_keymap.touchpadStick) * m_keymap.touchpadStickPerSecond * time.deltaTime;
    Vec2 touchpad = drag + turn;
    if (m_keymap.touchpadInvertY)
        touchpad.y = -touchpad.y;
    // Set even when zero, since the service keeps an axis value until the next set and would
    // otherwise repeat the last drag.
    feed.setAxis(touch::kTouchpad, touchpad);
    m_dragPixels = Vec2(0.0f);
}

void KeyboardGamepadSource::handleKey(const SDL_Event& event)
{
    // A repeat from a key still down would otherwise press it again after releaseAll() had let it
    // go.
    if (event.key.repeat != 0)
        return;
    if (event.type == SDL_KEYDOWN)
        m_keys.insert(event.key.keysym.scancode);
    else
        m_keys.erase(event.key.keysym.scancode);
    refreshButtons();
}

void KeyboardGamepadSource::handleMouse(const SDL_Event& event)
{
    // Only drags matter here; the motion event carries which buttons are down.
    if (event.type != SDL_MOUSEMOTION)
        return;
    const int dragButton = m_keymap.touchpadMouseButton;
    // kMouseNone is negative and fails both tests; the check for above zero also keeps it out of
    // SDL_BUTTON, which shifts by the number less one.
    const bool dragging = dragButton == Keymap::kMouseAnyMotion ||
                          (dragButton > 0 && (event.motion.state & SDL_BUTTON(dragButton)) != 0);
    if (dragging)
        m_dragPixels += Vec2(static_cast<float>(event.motion.xrel), static_cast<float>(event.motion.yrel));
}

void KeyboardGamepadSource::handlePad(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERAXISMOTION) {
        if (event.caxis.axis < kPadAxes)
            m_pads[event.caxis.which].axes[event.caxis.axis] = axisValue(event.caxis.value);
    } else if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        m_pads[event.cbutton.which].buttons.insert(event.cbutton.button);
    } else {
        m_pads[event.cbutton.which].buttons.erase(event.cbutton.button);
    }
    // Axis motion needs this too, because a trigger crossing the threshold presses or releases a
    // button.
    refreshButtons();
}

void KeyboardGamepadSource::handleDevice(const SDL_Event& event)
{
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // "which" is a device index here and an instance id in every later event.
        openController(event.cdevice.which);
        return;
    }
    // The state goes before the refresh, so buttons held by the lost pad alone get their release.
    m_pads.erase(event.cdevice.which);
    m_controllers.erase(event.cdevice.which);
    refreshButtons();
}

void KeyboardGamepadSource::setKeymap(Keymap keymap)
{
    // The release must be worked out with the old keymap: refreshButtons() walks the buttons of
    // the current one, so a button absent from the new map would stay held.
    releaseAll();
    m_keymap = std::move(keymap);
}

void KeyboardGamepadSource::releaseAll()
{
    // A key or stick that is still physically held reads as let go until a new event, other than a
    // key repeat, reports it.
    m_keys.clear();
    for (auto& [id, pad] : m_pads)
        pad = PadState{};
    refreshButtons();
}

void KeyboardGamepadSource::refreshButtons()
{
    for (const auto& [name, binding] : m_keymap.buttons) {
        // Held is judged over all the bindings: with two keys on one button, letting go of the
        // first while the second is down queues nothing.
        const bool held = isHeld(binding);
        const bool was = m_heldButtons.contains(name);
        if (held == was)
            continue;
        if (held)
            m_heldButtons.insert(name);
        else
            m_heldButtons.erase(name);
        m_edges.emplace_back(name, held);
    }
}

bool KeyboardGamepadSource::isHeld(const ButtonBinding& binding) const
{
    if (anyKey(binding.keys))
        return true;
    for (const auto& [id, pad] : m_pads) {
        for (int button : binding.gamepadButtons)
            if (pad.buttons.contains(button))
                return true;
        for (int trigger : binding.gamepadTriggers)
            if (trigger >= 0 && trigger < kPadAxes && pad.axes[static_cast<std::size_t>(trigger)] > kTriggerThreshold)
                return true;
    }
    return false;
}

bool KeyboardGamepadSource::anyKey(const std::vector<int>& keys) const
{
    for (int key : keys)
        if (m_keys.contains(key))
            return true;
    return false;
}

Vec2 KeyboardGamepadSource::joystick() const
{
    const auto& keys = m_keymap.joystickKeys;
    Vec2 fromKeys(0.0f);
    fromKeys.x = (anyKey(keys[Keymap::Right]) ? 1.0f : 0.0f) - (anyKey(keys[Keymap::Left]) ? 1.0f : 0.0f);
    fromKeys.y = (anyKey(keys[Keymap::Up]) ? 1.0f : 0.0f) - (anyKey(keys[Keymap::Down]) ? 1.0f : 0.0f);
    // Two keys give (1, 1), brought to about (0.71, 0.71) so a diagonal is no stronger; opposite
    // keys cancel, and a zero vector has no direction to normalise.
    if (fromKeys != Vec2(0.0f))
        fromKeys = glm::normalize(fromKeys);
    // Keys and stick together may exceed length 1; InputService clamps the merged joystick.
    return fromKeys + stick(m_keymap.joystickStick);
}

Vec2 KeyboardGamepadSource::stick(const StickBinding& binding) const
{
    // An unbound stick has -1 for an axis, which must not index the array.
    if (!binding.bound())
        return Vec2(0.0f);
    Vec2 sum(0.0f);
    for (const auto& [id, pad] : m_pads) {
        // A stick's y grows toward the player; the controls' y is forward.
        const Vec2 v(pad.axes[static_cast<std::size_t>(binding.xAxis)], -pad.axes[static_cast<std::size_t>(binding.yAxis)]);
        // The dead zone cuts without rescaling: at 0.15 a push of 0.1 counts as nothing and one of
        // 0.2 as the full 0.2.
        if (glm::length(v) >= m_keymap.stickDeadZone)
            sum += v;
    }
    return sum;
}

} // namespace torvel
