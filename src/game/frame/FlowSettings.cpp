/*
 * Turns a JSON file into flow settings, with a default for whatever the file does not give. An
 * absent key keeps its own default, while one value of the wrong kind drops the whole file.
 */
#include "game/frame/FlowSettings.h"

#include "platform/core/DataPaths.h"
#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace torvel {

FlowSettings FlowSettings::load() { return load(DataPaths::file(kFile)); }

FlowSettings FlowSettings::load(const std::filesystem::path& file)
{
    FlowSettings settings;
    std::ifstream in(file);
    // With exceptions off, bad syntax gives a discarded value, and an unopened file gives null;
    // neither is an object.
    const nlohmann::json data = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!data.is_object()) {
        Log::warning("flow settings cannot be read; using the defaults", file.string());
        return settings;
    }
    try {
        settings.androidGameId = data.value("androidGameId", settings.androidGameId);
        settings.iosGameId = data.value("iosGameId", settings.iosGameId);
        settings.enableTestMode = data.value("enableTestMode", settings.enableTestMode);
        settings.adverts.readySeconds = data.value("advertReadySeconds", settings.adverts.readySeconds);
        settings.adverts.showSeconds = data.value("advertShowSeconds", settings.adverts.showSeconds);
        settings.urlTorvel2 = data.value("urlTorvel2", settings.urlTorvel2);
    } catch (const nlohmann::json::exception& error) {
        Log::warning(std::string("flow settings hold a value of the wrong kind: ") + error.what(), file.string());
        // A fresh object, since keys read before the throw have already changed settings.
        return FlowSettings{};
    }
    return settings;
}

} // namespace torvel
