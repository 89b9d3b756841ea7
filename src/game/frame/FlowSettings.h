#pragma once
// The application's own settings of the scene flow, read from
// data/settings/flow.json: the game's identifiers at the advert service and
// its test flag, how soon an advert is ready and how long it stays up, and the
// address of the sequel's store page (the only address the game ever opens).
// A missing or broken file gives the defaults below and a warning.
#include "platform/app/LocalAdService.h"

#include <filesystem>
#include <string>

namespace torvel {

struct FlowSettings {
    static constexpr const char* kFile = "settings/flow.json";

    std::string androidGameId;
    std::string iosGameId;
    bool enableTestMode = true;
    AdSettings adverts;
    std::string urlTorvel2;

    // From the file under the game data root.
    static FlowSettings load();
    static FlowSettings load(const std::filesystem::path& file);
};

} // namespace torvel
