/*
 * Hands out materials by name, reading a JSON file the first time a name is not in the map and
 * keeping the result. Parsing starts from the shader's defaults and reports bad data as
 * std::invalid_argument, which the file path turns into a LoadError naming the file.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/core/DataPaths.h"
#include "platform/scene/LoadError.h"
#include "platform/scene/SceneLoader.h"

#include <stdexcept>

namespace torvel {
namespace {

Vec4 readColor(const nlohmann::json& j, const std::string& name)
{
    // Alpha is optional and stays 1: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
    if (!j.is_array() || j.size() < 3 || j.size() > 4)
        throw std::invalid_argument("colour \"" + name + "\" must be [r, g, b] or [r, g, b, a]");
    Vec4 c(1.0f);
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number())
            throw std::invalid_argument("colour \"" + name + "\" must hold numbers");
        c[static_cast<int>(i)] = j[i].get<float>();
    }
    return c;
}

const nlohmann::json& section(const nlohmann::json& data, const char* key)
{
    // Static so that the reference stays valid while the caller loops over its items; a missing
    // section then loops zero times.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!data.contains(key))
        return empty;
    const auto& s = data.at(key);
    if (!s.is_object())
        throw std::invalid_argument(std::string("\"") + key + "\" must be an object");
    return s;
}

} // namespace

MaterialLibrary& MaterialLibrary::instance()
{
    static MaterialLibrary library;
    return library;
}

MaterialLibrary::MaterialLibrary()
{
    m_materials.emplace("Default", Material());
    // The lookup result is dereferenced unchecked, so the procedural sky shader must be known
    // before the library is first used.
    m_materials.emplace("Default-Skybox", Material(*Shader::find(kProceduralSkyShader)));
}

const Material* MaterialLibrary::find(std::string_view name)
{
    // Map entries do not move when others are inserted, so a returned pointer stays valid as more
    // materials load.
    if (auto it = m_materials.find(name); it != m_materials.end())
        return &it->second;
    const auto file = DataPaths::file("materials") / (std::string(name) + ".json");
    std::error_code ec;
    // With the error code, a failed file query counts as no file instead of throwing. A miss is
    // not remembered, so a file that appears later is found.
    if (name.empty() || name.find('/') != std::string_view::npos || !std::filesystem::is_regular_file(file, ec))
        return nullptr;
    try {
        // The file is parsed before anything is inserted, so one that throws leaves no entry and
        // is read again at the next call.
        auto [it, added] = m_materials.emplace(std::string(name), fromJson(readJsonFile(file)));
        return &it->second;
    } catch (const std::invalid_argument& e) {
        throw LoadError(file.string(), "", "", e.what());
    }
}

// Replacing a name assigns in place, so pointers handed out by find then see the new material.
void MaterialLibrary::add(std::string name, Material material) { m_materials[std::move(name)] = std::move(material); }

Material MaterialLibrary::fromJson(const nlohmann::json& data)
{
    if (!data.is_object())
        throw std::invalid_argument("a material must be an object or a material name");
    std::string shaderName = "Standard";
    if (data.contains("shader")) {
        if (!data.at("shader").is_string())
            throw std::invalid_argument("\"shader\" must be a text");
        shaderName = data.at("shader").get<std::string>();
    }
    const Shader* shader = Shader::find(shaderName);
    if (!shader)
        throw std::invalid_argument("unknown shader \"" + shaderName + "\"");
    // The shader's defaults are copied first, so the data needs to name only what differs.
    Material m(*shader);
    for (const auto& [name, value] : section(data, "colors").items())
        m.setColor(name, readColor(value, name));
    for (const auto& [name, value] : section(data, "floats").items()) {
        if (!value.is_number())
            throw std::invalid_argument("number \"" + name + "\" must be a number");
        m.setFloat(name, value.get<float>());
    }
    for (const auto& [name, value] : section(data, "textures").items()) {
        if (!value.is_string())
            throw std::invalid_argument("texture slot \"" + name + "\" must name a texture");
        m.setTexture(name, value.get<std::string>());
    }
    return m;
}

} // namespace torvel
