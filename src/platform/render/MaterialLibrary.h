#pragma once
// Materials that data names: a few built in ("Default", "Default-Skybox") and
// any others read on first use from data/materials/NAME.json, which holds the
// same object a scene may write inline: {"shader", "colors", "floats",
// "textures"}. Reading a file is the one place this throws (LoadError).
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace torvel {

class MaterialLibrary {
public:
    static MaterialLibrary& instance();

    // Nothing when the name is neither built in, added, nor a file.
    const Material* find(std::string_view name);
    void add(std::string name, Material material);

    // Throws std::invalid_argument with what is wrong; the field loader turns
    // that into a LoadError that names the scene file and field.
    static Material fromJson(const nlohmann::json& data);

private:
    MaterialLibrary();
    std::map<std::string, Material, std::less<>> m_materials;
};

} // namespace torvel
