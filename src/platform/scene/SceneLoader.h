#pragma once
// Builds scenes and prefab instances from the JSON files under data/: objects
// with name, tag, layer, active flag, placement, components with fields, and
// children; prefab instances with overrides. Any fault is a LoadError naming the
// file, the object path and the field, and nothing of the file stays loaded.
// A prefab is named, never given by path; objects nest at most 64 levels and
// one load makes at most 50,000 objects, prefabs included; numbers must be
// finite and fit their field.
#include "platform/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace torvel {

class LoadContext;

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path dataDirectory);

    // A name ("arena") is looked up as data/scenes/NAME.json; anything with a
    // slash or a .json ending is taken as a file path.
    // `prepare` puts services on the new scene before its objects load.
    std::unique_ptr<Scene> loadScene(const std::string& nameOrFile, const std::function<void(Scene&)>& prepare = {});
    // Loads the scene's objects into an existing scene (tests build fixtures so).
    void loadInto(Scene& scene, const nlohmann::json& document, const std::string& fileLabel);
    SceneObject& instantiatePrefab(Scene& scene, const std::string& prefabName, SceneObject* parent = nullptr);

    std::filesystem::path scenePath(const std::string& nameOrFile) const;
    const std::filesystem::path& dataDirectory() const { return m_dataDirectory; }

private:
    SceneObject& buildObject(const nlohmann::json& data, SceneObject* parent, LoadContext& ctx, int prefabDepth);
    SceneObject& buildPrefabInstance(const nlohmann::json& data, SceneObject* parent, LoadContext& ctx,
                                     int prefabDepth);
    void applyObjectKeys(const nlohmann::json& data, SceneObject& object, LoadContext& ctx);
    void addComponent(const nlohmann::json& data, SceneObject& object, LoadContext& ctx);
    void applyFieldOverrides(const nlohmann::json& overrides, SceneObject& root, LoadContext& ctx);
    void setFields(const nlohmann::json& fields, Component& component, LoadContext& ctx);
    void readLayers(const nlohmann::json& layers, Scene& scene, LoadContext& ctx);
    const nlohmann::json& prefab(const std::string& name, LoadContext& ctx);

    std::filesystem::path m_dataDirectory;
    std::map<std::string, nlohmann::json> m_prefabs;
    std::size_t m_objectsBuilt = 0;  // by the load in progress, prefabs included
};

nlohmann::json readJsonFile(const std::filesystem::path& file);

} // namespace torvel
