#pragma once
// How a surface looks: the shader it is drawn with, its colour and number
// properties, and named texture slots. A value type: each renderer and each
// scene sky holds its own copy, so changing one never changes another.
#include "platform/core/Math.h"
#include "platform/render/Shader.h"

#include <map>
#include <string>
#include <string_view>

namespace torvel {

class Material {
public:
    Material() : Material(Shader::standard()) {}
    explicit Material(const Shader& shader);

    const std::string& shaderName() const { return m_shader; }
    // The shader's kind; a material whose shader is unknown draws as lit.
    ShaderKind kind() const;

    bool hasColor(std::string_view name) const { return m_colors.find(name) != m_colors.end(); }
    Vec4 color(std::string_view name, Vec4 fallback = Vec4(1.0f)) const;
    void setColor(std::string_view name, const Vec4& value);
    bool hasFloat(std::string_view name) const { return m_floats.find(name) != m_floats.end(); }
    float floatValue(std::string_view name, float fallback = 0.0f) const;
    void setFloat(std::string_view name, float value);
    // The texture's name in the slot, or "" when the slot is empty.
    const std::string& texture(std::string_view slot) const;
    void setTexture(std::string_view slot, std::string textureName);

    Vec4 mainColor() const { return color(MaterialProperty::kColor); }
    void setMainColor(const Vec4& value) { setColor(MaterialProperty::kColor, value); }

    const std::map<std::string, Vec4, std::less<>>& colors() const { return m_colors; }
    const std::map<std::string, float, std::less<>>& floats() const { return m_floats; }
    const std::map<std::string, std::string, std::less<>>& textures() const { return m_textures; }

    // Every colour and number of either material, interpolated linearly at t
    // (a property only one of them has counts as the same in both); textures
    // come from `to` once t reaches 1, from `from` before. The shader and the
    // properties neither side names stay this material's own. `from` or `to`
    // may be this material itself.
    void lerp(const Material& from, const Material& to, float t);
    void copyPropertiesFrom(const Material& other) { lerp(other, other, 1.0f); }

    bool operator==(const Material&) const = default;

private:
    std::string m_shader;
    std::map<std::string, Vec4, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, std::string, std::less<>> m_textures;
};

} // namespace torvel
