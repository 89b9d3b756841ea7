/*
 * Keeps a material's properties in maps by name, starting from the defaults its shader brings.
 * Setters and getters accept names the shader does not know, and a getter answers with a fallback
 * when the name is absent. Blending works on whole maps, by name.
 */
#include "platform/render/Material.h"

namespace torvel {
namespace {

template <class T>
void setIn(std::map<std::string, T, std::less<>>& map, std::string_view name, T value)
{
    // The map compares string views directly, so a key string is built just for a new name.
    if (auto it = map.find(name); it != map.end())
        it->second = std::move(value);
    else
        map.emplace(std::string(name), std::move(value));
}

template <class T>
using PropertyMap = std::map<std::string, T, std::less<>>;

// Properties of this material that neither side names are kept as they are.
template <class T>
PropertyMap<T> mixed(PropertyMap<T> base, const PropertyMap<T>& a, const PropertyMap<T>& b, float t)
{
    // With 2 in a and 6 in b, t = 0.25 gives 3. Here t is not clamped, so 1.5 gives 8.
    for (const auto& [name, value] : a) {
        auto other = b.find(name);
        base[name] = other == b.end() ? value : glm::mix(value, other->second, t);
    }
    for (const auto& [name, value] : b)
        if (a.find(name) == a.end())
            base[name] = value;
    return base;
}

} // namespace

Material::Material(const Shader& shader) : m_shader(shader.name), m_colors(shader.colors), m_floats(shader.floats) {}

ShaderKind Material::kind() const
{
    // The material stores the shader's name, not a pointer, so the kind is looked up again at each
    // call.
    const Shader* shader = Shader::find(m_shader);
    return shader ? shader->kind : ShaderKind::Lit;
}

Vec4 Material::color(std::string_view name, Vec4 fallback) const
{
    auto it = m_colors.find(name);
    return it == m_colors.end() ? fallback : it->second;
}

void Material::setColor(std::string_view name, const Vec4& value) { setIn(m_colors, name, value); }

float Material::floatValue(std::string_view name, float fallback) const
{
    auto it = m_floats.find(name);
    return it == m_floats.end() ? fallback : it->second;
}

void Material::setFloat(std::string_view name, float value) { setIn(m_floats, name, value); }

const std::string& Material::texture(std::string_view slot) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    auto it = m_textures.find(slot);
    return it == m_textures.end() ? none : it->second;
}

void Material::setTexture(std::string_view slot, std::string textureName)
{
    setIn(m_textures, slot, std::move(textureName));
}

void Material::lerp(const Material& from, const Material& to, float t)
{
    // Built aside first: from or to may be *this.
    auto colors = mixed(m_colors, from.m_colors, to.m_colors, t);
    auto floats = mixed(m_floats, from.m_floats, to.m_floats, t);
    // Names cannot be blended, so one side wins: at t = 0.99 that is still from. The other side's
    // emplace below fills only slots that are still absent.
    const Material& textureSource = t >= 1.0f ? to : from;
    const Material& other = t >= 1.0f ? from : to;
    auto textures = m_textures;
    for (const auto& [slot, name] : textureSource.m_textures)
        textures[slot] = name;
    for (const auto& [slot, name] : other.m_textures)
        textures.emplace(slot, name);
    m_colors = std::move(colors);
    m_floats = std::move(floats);
    m_textures = std::move(textures);
}

} // namespace torvel
