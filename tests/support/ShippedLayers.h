#pragma once
// Names a bare test scene's layers as the shipped town names them, so a
// shipped prefab, which writes its layers by name, loads into it.
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <string>

namespace torvel::test {

inline void nameShippedLayers(Scene& scene)
{
    const std::string town = std::string(TORVEL_SOURCE_DATA_DIR) + "/scenes/main.json";
    const nlohmann::json layers = {{"layers", readJsonFile(town).at("layers")}};
    SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(scene, layers, town);
}

} // namespace torvel::test
