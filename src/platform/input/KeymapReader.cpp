/*
 * Reads a keymap from JSON text, turning names of keys, pad buttons, sticks and mouse buttons into
 * SDL codes. fromFile() loads the text, fromText() parses it to a JSON tree, and KeymapParser
 * walks the tree into a Keymap that starts with its defaults, so a field left out keeps its
 * default. The helpers are given the path of the field they read, such as touchpad.stickSpeed, and
 * the first problem throws a KeymapError with that path, so no half-read keymap is returned.
 */
#include "platform/input/KeymapReader.h"

#include "platform/input/KeymapError.h"
#include "platform/input/TouchControlNames.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <sstream>

namespace torvel {
namespace {

using Json = nlohmann::json;

class KeymapParser {
public:
    // Keeps a reference, so the string must outlive the parser, as the caller's sourceName does in
    // fromText().
    explicit KeymapParser(const std::string& source) : m_source(source) {}

    Keymap parse(const Json& root)
    {
        Keymap keymap;
        requireObject(root, "", {"joystick", "touchpad", "buttons"});
        if (root.contains("joystick"))
            readJoystick(root["joystick"], keymap);
        if (root.contains("touchpad"))
            readTouchpad(root["touchpad"], keymap);
        if (root.contains("buttons"))
            readButtons(root["buttons"], keymap);
        return keymap;
    }

    // Being noreturn lets readStick() and readMouseButton() end in a call to it without a return
    // value.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const
    {
        throw KeymapError(m_source, field, what);
    }

private:
    void readJoystick(const Json& node, Keymap& keymap)
    {
        requireObject(node, "joystick", {"keys", "gamepadStick", "deadZone"});
        if (node.contains("keys")) {
            const Json& keys = node["keys"];
            requireObject(keys, "joystick.keys", {"up", "down", "left", "right"});
            // In the order of Keymap::Direction, because d picks both the name here and the slot
            // in joystickKeys.
            const char* names[] = {"up", "down", "left", "right"};
            for (int d = Keymap::Up; d <= Keymap::Right; ++d)
                if (keys.contains(names[d]))
                    keymap.joystickKeys[d] = readKeys(keys[names[d]], std::string("joystick.keys.") + names[d]);
        }
        if (node.contains("gamepadStick"))
            keymap.joystickStick = readStick(node["gamepadStick"], "joystick.gamepadStick");
        // The limit below 1 lets a fully pushed stick still clear the dead zone.
        if (node.contains("deadZone"))
            keymap.stickDeadZone = readNumber(node["deadZone"], "joystick.deadZone", 0.0f, 0.99f);
    }

    void readTouchpad(const Json& node, Keymap& keymap)
    {
        requireObject(node, "touchpad", {"mouseDrag", "pixelScale", "gamepadStick", "stickSpeed"});
        if (node.contains("mouseDrag"))
            keymap.touchpadMouseButton = readMouseButton(node["mouseDrag"], "touchpad.mouseDrag");
        if (node.contains("pixelScale"))
            keymap.touchpadPerPixel = readNumber(node["pixelScale"], "touchpad.pixelScale", 0.0f, 100.0f);
        if (node.contains("gamepadStick"))
            keymap.touchpadStick = readStick(node["gamepadStick"], "touchpad.gamepadStick");
        if (node.contains("stickSpeed"))
            keymap.touchpadStickPerSecond = readNumber(node["stickSpeed"], "touchpad.stickSpeed", 0.0f, 10000.0f);
    }

    void readButtons(const Json& node, Keymap& keymap)
    {
        if (!node.is_object())
            fail("buttons", "must be an object of button names");
        for (const auto& [name, binding] : node.items()) {
            const std::string field = "buttons." + name;
            if (!touch::isButton(name))
                fail(field, "unknown button '" + name + "'");
            requireObject(binding, field, {"keys", "gamepad"});
            // The entry is made even for an empty object, giving a button that is known but bound
            // to nothing.
            ButtonBinding& out = keymap.buttons[name];
            if (binding.contains("keys"))
                out.keys = readKeys(binding["keys"], field + ".keys");
            if (binding.contains("gamepad"))
                readGamepad(binding["gamepad"], field + ".gamepad", out);
        }
    }

    std::vector<int> readKeys(const Json& node, const std::string& field)
    {
        std::vector<int> codes;
        forEachName(node, field, [&](const std::string& name, const std::string& at) {
            const SDL_Scancode code = SDL_GetScancodeFromName(name.c_str());
            if (code == SDL_SCANCODE_UNKNOWN)
                fail(at, "unknown key '" + name + "'");
            codes.push_back(static_cast<int>(code));
        });
        return codes;
    }

    void readGamepad(const Json& node, const std::string& field, ButtonBinding& out)
    {
        forEachName(node, field, [&](const std::string& name, const std::string& at) {
            // Buttons and triggers share one list but not one SDL type, so a name is tried as a
            // button and then as an axis: lefttrigger is no button and goes to gamepadTriggers,
            // while leftx is an axis but no trigger and is refused.
            const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
            if (button != SDL_CONTROLLER_BUTTON_INVALID) {
                out.gamepadButtons.push_back(static_cast<int>(button));
                // Leaves the lambda only; the next name in the list follows.
                return;
            }
            const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
            if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                fail(at, "unknown gamepad button '" + name + "' (a, b, x, y, leftshoulder, lefttrigger, dpup, ...)");
            out.gamepadTriggers.push_back(static_cast<int>(axis));
        });
    }

    StickBinding readStick(const Json& node, const std::string& field)
    {
        const std::string name = readText(node, field);
        if (name == "left")
            return {SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY};
        if (name == "right")
            return {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY};
        // The default of -1 for both axes makes bound() false, so the stick is ignored.
        if (name == "none")
            return {};
        fail(field, "unknown stick '" + name + "' (left, right or none)");
    }

    int readMouseButton(const Json& node, const std::string& field)
    {
        const std::string name = readText(node, field);
        if (name == "left")
            return SDL_BUTTON_LEFT;
        if (name == "middle")
            return SDL_BUTTON_MIDDLE;
        if (name == "right")
            return SDL_BUTTON_RIGHT;
        // SDL numbers its mouse buttons from 1, which leaves 0 and -1 free for these two choices.
        if (name == "any")
            return Keymap::kMouseAnyMotion;
        if (name == "none")
            return Keymap::kMouseNone;
        fail(field, "unknown mouse button '" + name + "' (left, middle, right, any or none)");
    }

    template <class F>
    void forEachName(const Json& node, const std::string& field, F&& each)
    {
        if (!node.is_array())
            fail(field, "must be a list of names");
        for (std::size_t i = 0; i < node.size(); ++i) {
            // Counts from 0, so the second key for up is reported as joystick.keys.up[1].
            const std::string at = field + "[" + std::to_string(i) + "]";
            each(readText(node[i], at), at);
        }
    }

    std::string readText(const Json& node, const std::string& field)
    {
        if (!node.is_string())
            fail(field, "must be text");
        return node.get<std::string>();
    }

    float readNumber(const Json& node, const std::string& field, float low, float high)
    {
        if (!node.is_number())
            fail(field, "must be a number");
        const double value = node.get<double>();
        // Compared as a double before narrowing, and written as a negated range so that NaN would
        // fail too. The limit 0.99f widens to slightly above 0.99, so 0.99 in the file passes.
        if (!(value >= low && value <= high))
            fail(field, "must be between " + std::to_string(low) + " and " + std::to_string(high));
        return static_cast<float>(value);
    }

    void requireObject(const Json& node, const std::string& field, std::initializer_list<const char*> allowed)
    {
        if (!node.is_object())
            fail(field, "must be an object");
        // A misspelt field is refused rather than passed over, which would quietly leave its
        // default in place.
        for (const auto& [key, value] : node.items()) {
            bool known = false;
            for (const char* name : allowed)
                known = known || key == name;
            // The root has an empty path, so its keys are reported without a leading dot.
            if (!known)
                fail(field.empty() ? key : field + "." + key, "unknown field");
        }
    }

    const std::string& m_source;
};

} // namespace

Keymap KeymapReader::fromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw KeymapError(file.string(), "", "cannot open the keymap");
    std::ostringstream text;
    // An empty file leaves the text empty, which fromText() refuses as invalid JSON.
    text << in.rdbuf();
    return fromText(text.str(), file.string());
}

Keymap KeymapReader::fromText(std::string_view text, const std::string& sourceName)
{
    KeymapParser parser(sourceName);
    Json root;
    // Only the parse is inside the try, so a KeymapError from the walk below passes through
    // unchanged.
    try {
        root = Json::parse(text);
    } catch (const Json::exception& error) {  // a number past a double's range is not a parse_error
        parser.fail("", std::string("not valid JSON: ") + error.what());
    }
    return parser.parse(root);
}

} // namespace torvel
