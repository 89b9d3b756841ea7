/*
 * Turns texture names into GL textures and binds them. bind() asks entryFor(), which answers from
 * the map or, on a miss, uploads the library's image or falls back to a shared 1x1 white texture.
 * Several entries may therefore hold the same white name, which m_white owns and the destructor
 * treats apart.
 */
#include "platform/render/gl/GlTextureCache.h"

#include "platform/render/TextureLibrary.h"

#include <array>

namespace torvel {
namespace {

GLuint makeTexture(int width, int height, const void* pixels, bool mipmaps)
{
    GlApi& g = gl();
    GLuint texture = 0;
    g.GenTextures(1, &texture);
    g.BindTexture(GL_TEXTURE_2D, texture);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The white texel has no mip levels, and GL's default minifying filter would need them, so a
    // filter without mipmaps is set.
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mipmaps ? GL_LINEAR : GL_NEAREST);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    if (mipmaps)
        g.GenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

} // namespace

GlTextureCache::~GlTextureCache()
{
    // Entries that share the white texture are skipped, as it is deleted once below.
    for (auto& [name, entry] : m_entries)
        if (entry.texture != m_white)
            gl().DeleteTextures(1, &entry.texture);
    if (m_white)
        gl().DeleteTextures(1, &m_white);
}

void GlTextureCache::abandon()
{
    m_entries.clear();
    m_white = 0;
}

float GlTextureCache::bind(const std::string& name, GLenum unit)
{
    const Entry& entry = entryFor(name);
    gl().ActiveTexture(unit);
    gl().BindTexture(GL_TEXTURE_2D, entry.texture);
    return entry.tileMetres;
}

const GlTextureCache::Entry& GlTextureCache::entryFor(const std::string& name)
{
    // References into a std::map survive later insertions, so a returned entry stays valid until
    // abandon() clears the map.
    if (auto it = m_entries.find(name); it != m_entries.end())
        return it->second;
    if (!m_white) {
        const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
        m_white = makeTexture(1, 1, white.data(), false);
    }
    const TextureImage* texture = name.empty() ? nullptr : TextureLibrary::instance().find(name);
    // A miss is stored too, so the library is asked once per name until abandon().
    return m_entries.emplace(name, texture ? upload(*texture) : Entry{m_white, 1.0f}).first->second;
}

GlTextureCache::Entry GlTextureCache::upload(const TextureImage& texture)
{
    const Image& image = texture.image;
    return {makeTexture(image.width, image.height, image.pixels.data(), true), texture.tileMetres};
}

} // namespace torvel
