#pragma once
// The player's settings on disk: settings.json in the config folder
// (UserDirs::config, or --config-dir). Written whole through AtomicFile, so a
// crash mid-save leaves the old file. A file that cannot be read as settings
// (not JSON, a value of the wrong kind) is reported, moved aside as
// settings.json.damaged (numbered when that exists) so the player can still
// look at it, and replaced by the defaults; a missing file is simply the
// defaults. Values out of range are brought into range rather than refused.
#include "platform/desktop/UserSettings.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace torvel {

class SettingsFile {
public:
    static constexpr const char* kFileName = "settings.json";

    struct Loaded {
        UserSettings settings;
        std::string problem;              // empty when the file was fine or absent
        std::filesystem::path keptAside;  // where a damaged file went
    };

    explicit SettingsFile(std::filesystem::path file) : m_file(std::move(file)) {}
    const std::filesystem::path& path() const { return m_file; }

    Loaded load() const;
    // Creates the folder when needed; returns what went wrong, or nothing.
    std::optional<std::string> save(const UserSettings& settings) const;

    static nlohmann::json toJson(const UserSettings& settings);
    // Throws std::exception (the JSON library's, or invalid_argument) naming the bad value.
    static UserSettings fromJson(const nlohmann::json& json);

private:
    std::filesystem::path keepAside() const;

    std::filesystem::path m_file;
};

} // namespace torvel
