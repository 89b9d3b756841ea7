// Scene files as text, loaded against the shipped data folder (so prefab
// instances, clips and materials resolve as in the game) into a fresh scene.
#include "FuzzTargets.h"

#include "platform/core/DataPaths.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

namespace torvel::fuzz {

int sceneLoader(const std::uint8_t* data, std::size_t size)
{
    // The same JSON errors readJsonFile turns into a LoadError.
    const nlohmann::json document = nlohmann::json::parse(data, data + size, nullptr, false);
    if (document.is_discarded())
        return 0;
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    static SceneLoader loader(TORVEL_SOURCE_DATA_DIR);
    Scene scene("fuzz");
    try {
        loader.loadInto(scene, document, "fuzz.json");
    } catch (const LoadError&) {
    }
    return 0;
}

} // namespace torvel::fuzz
