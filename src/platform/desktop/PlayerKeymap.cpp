/*
 * Lays the player's rebinds over a copy of the shipped keymap and answers questions about the
 * result. The shipped JSON stays unchanged, so erasing a rebind restores the default and conflicts
 * can tell a new clash from a shared input that was there from the start. build, conflicts and
 * bindingOf all go through merged, so the game, the warnings and the menus see the same bindings.
 */
#include "platform/desktop/PlayerKeymap.h"

#include "platform/input/KeymapError.h"
#include "platform/input/KeymapReader.h"

#include <array>
#include <fstream>
#include <map>
#include <set>
#include <string_view>
#include <utility>

namespace torvel {
namespace {

using Json = nlohmann::json;

// The joystick's direction keys, as controls of their own: the stick's
// direction on the pad is fixed, its keys can be rebound.
constexpr std::array<std::pair<const char*, const char*>, 4> kMoveControls{{
    {"moveUp", "up"}, {"moveDown", "down"}, {"moveLeft", "left"}, {"moveRight", "right"}}};

// The null result doubles as the test for an ordinary button: "moveUp" gives "up", "jumpBtn" gives
// null.
const char* directionOf(std::string_view control)
{
    for (const auto& [name, direction] : kMoveControls)
        if (control == name)
            return direction;
    return nullptr;
}

// Every (input, control) pair of a merged keymap, keys and pad buttons alike.
std::map<std::string, std::set<std::string>> usersOfInputs(const Json& keymap)
{
    // Maps an input's name to the controls that use it. The set counts a control once even if it
    // lists the same input twice. A missing device list or joystick counts as empty, but "buttons"
    // must exist.
    std::map<std::string, std::set<std::string>> users;
    for (const auto& [control, binding] : keymap.at("buttons").items())
        for (const char* device : {"keys", "gamepad"})
            for (const auto& input : binding.value(device, Json::array()))
                users[input.get<std::string>()].insert(control);
    const Json keys = keymap.value("joystick", Json::object()).value("keys", Json::object());
    for (const auto& [control, direction] : kMoveControls)
        for (const auto& input : keys.value(direction, Json::array()))
            users[input.get<std::string>()].insert(control);
    return users;
}

} // namespace

PlayerKeymap PlayerKeymap::fromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw KeymapError(file.string(), "", "cannot open the keymap");
    // Only the JSON syntax is checked here; the bindings themselves are read later, in build.
    try {
        return PlayerKeymap(Json::parse(in));
    } catch (const Json::parse_error& error) {
        throw KeymapError(file.string(), "", std::string("not valid JSON: ") + error.what());
    }
}

bool PlayerKeymap::hasPadBinding(const std::string& control) { return directionOf(control) == nullptr; }

Json PlayerKeymap::merged(const UserSettings& settings) const
{
    Json out = m_shipped;
    Json& buttons = out["buttons"];
    for (const auto& [control, rebind] : settings.rebinds) {
        if (const char* direction = directionOf(control)) {
            // Only the keys are taken over; a pad entry in a move control's rebind has no effect.
            out["joystick"]["keys"][direction] = rebind.keys;
            continue;
        }
        if (!buttons.contains(control))
            continue;  // a control the game no longer has
        // Lists are replaced, not extended: shipped "Space" with a rebind to "J" leaves just "J",
        // and an empty list leaves the control without a key.
        buttons[control]["keys"] = rebind.keys;
        buttons[control]["gamepad"] = rebind.gamepad;
    }
    return out;
}

Keymap PlayerKeymap::build(const UserSettings& settings) const
{
    // Going back through text lets the rebinds pass the same reader as any keymap text.
    // DesktopShell::keymap catches the KeymapError this may throw.
    Keymap keymap = KeymapReader::fromText(merged(settings).dump(), "settings.json rebinds");
    // The keymap is fresh from the shipped values each time, so factors do not pile up: 2 doubles
    // the speed, and a later 1 restores it.
    keymap.touchpadPerPixel *= settings.cameraSensitivity;
    keymap.touchpadStickPerSecond *= settings.cameraSensitivity;
    keymap.touchpadInvertY = settings.invertCamera;
    return keymap;
}

std::vector<BindingConflict> PlayerKeymap::conflicts(const UserSettings& settings) const
{
    const auto shippedUsers = usersOfInputs(m_shipped);
    std::vector<BindingConflict> found;
    for (const auto& [input, controls] : usersOfInputs(merged(settings))) {
        const auto shipped = shippedUsers.find(input);
        for (auto a = controls.begin(); a != controls.end(); ++a)
            for (auto b = std::next(a); b != controls.end(); ++b) {
                // Suppose the shipped keymap gives E to getInBtn and talkBtn. That pair is not
                // reported, but moving jumpBtn to E reports it against both of them.
                const bool meant = shipped != shippedUsers.end() && shipped->second.contains(*a) &&
                                   shipped->second.contains(*b);
                if (!meant)
                    found.push_back({input, *a, *b});
            }
    }
    return found;
}

std::vector<std::string> PlayerKeymap::controls() const
{
    std::vector<std::string> names;
    for (const auto& [control, direction] : kMoveControls)
        names.emplace_back(control);
    // Names come from the shipped keymap, so rebinds cannot add or hide a row. The JSON object
    // yields them in alphabetical order.
    for (const auto& [control, binding] : m_shipped.at("buttons").items())
        names.push_back(control);
    return names;
}

ButtonRebind PlayerKeymap::bindingOf(const UserSettings& settings, const std::string& control) const
{
    const Json keymap = merged(settings);
    // Move controls come back with an empty pad list. An unknown control gets two empty lists
    // below.
    if (const char* direction = directionOf(control))
        return ButtonRebind{keymap.at("joystick").at("keys").value(direction, std::vector<std::string>{}), {}};
    const Json binding = keymap.at("buttons").value(control, Json::object());
    return ButtonRebind{binding.value("keys", std::vector<std::string>{}),
                        binding.value("gamepad", std::vector<std::string>{})};
}

} // namespace torvel
