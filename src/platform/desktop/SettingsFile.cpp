/*
 * Converts UserSettings to a JSON object and back, and moves that text to and from disk. Loading
 * parses the whole file and passes it to fromJson, which starts from default settings and
 * overwrites only what the file names. An exception on that path ends in load, which returns
 * defaults together with the reason. Saving runs toJson and hands the text to AtomicFile. The key
 * names are spelled out in both directions, so a renamed key has to change in both.
 */
#include "platform/desktop/SettingsFile.h"

#include "platform/core/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace torvel {
namespace {

using Json = nlohmann::json;

// Writing and reading both search this table, so a new WindowMode needs a row here. Without one it
// is saved as "windowed" and comes back as Windowed.
constexpr std::array<std::pair<WindowMode, const char*>, 4> kWindowModes{{
    {WindowMode::Windowed, "windowed"},
    {WindowMode::Fullscreen, "fullscreen"},
    {WindowMode::PresetMid, "fullscreen-960x540"},
    {WindowMode::PresetHigh, "fullscreen-1920x1080"},
}};

const char* windowModeName(WindowMode mode)
{
    for (const auto& [value, name] : kWindowModes)
        if (value == mode)
            return name;
    return "windowed";
}

// The match is exact, including case. An unknown name throws, and through load that costs the
// player every setting in the file, not just the mode.
WindowMode windowModeFrom(const std::string& text)
{
    for (const auto& [value, name] : kWindowModes)
        if (text == name)
            return value;
    throw std::invalid_argument("unknown window mode \"" + text + "\"");
}

// A new language code has to be added here before a file that names it can load.
std::string languageFrom(const std::string& text)
{
    if (text == "ja" || text == "en" || text == UserSettings::kLanguageSystem)
        return text;
    throw std::invalid_argument("unknown language \"" + text + "\"");
}

// Leaves the target untouched when the key is absent, so the caller's default survives. A key that
// is present but holds null or a value of the wrong kind throws from get.
template <class T>
void readIfPresent(const Json& json, const char* key, T& into)
{
    if (json.contains(key))
        into = json.at(key).get<T>();
}

float unit(float value) { return std::clamp(value, 0.0f, 1.0f); }

Json rebindsToJson(const UserSettings& settings)
{
    // Starting from an explicit object makes an empty map save as {} and not as null.
    Json out = Json::object();
    for (const auto& [control, rebind] : settings.rebinds)
        out[control] = {{"keys", rebind.keys}, {"gamepad", rebind.gamepad}};
    return out;
}

Json touchLayoutToJson(const UserSettings& settings)
{
    Json out = Json::object();
    for (const auto& [control, placement] : settings.touchLayout)
        out[control] = {{"x", placement.center.x}, {"y", placement.center.y}, {"scale", placement.scale}};
    return out;
}

// Both lists are optional: an entry of {"keys": ["J"]} gives one key and an empty gamepad list.
// Control and key names are stored as written, without a check here.
void readRebinds(const Json& json, UserSettings& settings)
{
    for (const auto& [control, entry] : json.items()) {
        ButtonRebind rebind;
        readIfPresent(entry, "keys", rebind.keys);
        readIfPresent(entry, "gamepad", rebind.gamepad);
        settings.rebinds[control] = std::move(rebind);
    }
}

void readTouchLayout(const Json& json, UserSettings& settings)
{
    for (const auto& [control, entry] : json.items()) {
        TouchPlacement placement;
        // Both coordinates are required, as at throws without them, while a missing scale counts
        // as 1. An x of 1.3 is stored as 1.0.
        placement.center = {unit(entry.at("x").get<float>()), unit(entry.at("y").get<float>())};
        placement.scale = std::clamp(entry.value("scale", 1.0f), TouchPlacement::kMinScale, TouchPlacement::kMaxScale);
        settings.touchLayout[control] = placement;
    }
}

} // namespace

Json SettingsFile::toJson(const UserSettings& s)
{
    return {
        {"windowMode", windowModeName(s.windowMode)},
        {"windowWidth", s.windowSize.width},
        {"windowHeight", s.windowSize.height},
        {"masterVolume", s.masterVolume},
        {"musicVolume", s.musicVolume},
        {"effectsVolume", s.effectsVolume},
        {"language", s.language},
        {"cameraSensitivity", s.cameraSensitivity},
        {"invertCamera", s.invertCamera},
        {"showTouchControls", s.showTouchControls},
        {"rebinds", rebindsToJson(s)},
        {"touchLayout", touchLayoutToJson(s)},
    };
}

UserSettings SettingsFile::fromJson(const Json& json)
{
    UserSettings s;
    // contains is false on anything but an object, so without this check a bare array or number
    // would pass as a file of defaults.
    if (!json.is_object())
        throw std::invalid_argument("settings must be a JSON object");
    if (json.contains("windowMode"))
        s.windowMode = windowModeFrom(json.at("windowMode").get<std::string>());
    readIfPresent(json, "windowWidth", s.windowSize.width);
    readIfPresent(json, "windowHeight", s.windowSize.height);
    // A width of 100 becomes 320 and one of 10000 becomes 7680.
    s.windowSize.width = std::clamp(s.windowSize.width, 320, 7680);
    s.windowSize.height = std::clamp(s.windowSize.height, 240, 4320);
    readIfPresent(json, "masterVolume", s.masterVolume);
    readIfPresent(json, "musicVolume", s.musicVolume);
    readIfPresent(json, "effectsVolume", s.effectsVolume);
    s.masterVolume = unit(s.masterVolume);
    s.musicVolume = unit(s.musicVolume);
    s.effectsVolume = unit(s.effectsVolume);
    if (json.contains("language"))
        s.language = languageFrom(json.at("language").get<std::string>());
    readIfPresent(json, "cameraSensitivity", s.cameraSensitivity);
    // The lower bound stays above zero, so a stored 0 becomes 0.1 and does not cancel the drag
    // speeds it multiplies.
    s.cameraSensitivity = std::clamp(s.cameraSensitivity, 0.1f, 5.0f);
    readIfPresent(json, "invertCamera", s.invertCamera);
    readIfPresent(json, "showTouchControls", s.showTouchControls);
    if (json.contains("rebinds"))
        readRebinds(json.at("rebinds"), s);
    if (json.contains("touchLayout"))
        readTouchLayout(json.at("touchLayout"), s);
    return s;
}

SettingsFile::Loaded SettingsFile::load() const
{
    Loaded loaded;
    std::ifstream stream(m_file, std::ios::binary);
    if (!stream)
        return loaded;
    std::ostringstream text;
    text << stream.rdbuf();
    try {
        loaded.settings = fromJson(Json::parse(text.str()));
    } catch (const std::exception& e) {
        loaded.problem = m_file.string() + ": " + e.what();
        loaded.keptAside = keepAside();
        loaded.settings = UserSettings{};
    }
    return loaded;
}

std::optional<std::string> SettingsFile::save(const UserSettings& settings) const
{
    std::error_code error;
    // A failure to create the folder is not reported from here. The write that follows decides the
    // result.
    if (m_file.has_parent_path())
        std::filesystem::create_directories(m_file.parent_path(), error);
    return AtomicFile::write(m_file, toJson(settings).dump(2) + "\n");
}

// Never over an earlier damaged file: each one may hold choices worth saving.
std::filesystem::path SettingsFile::keepAside() const
{
    // The error_code overloads report filesystem failures without throwing, which matters because
    // load calls this from inside its catch block.
    std::error_code error;
    // Tries ".damaged", then ".damaged-1", ".damaged-2" and so on until a name is free.
    std::filesystem::path aside = m_file.string() + ".damaged";
    for (int n = 1; std::filesystem::exists(aside, error); ++n)
        aside = m_file.string() + ".damaged-" + std::to_string(n);
    std::filesystem::rename(m_file, aside, error);
    // An empty path tells the caller that the rename failed.
    return error ? std::filesystem::path{} : aside;
}

} // namespace torvel
