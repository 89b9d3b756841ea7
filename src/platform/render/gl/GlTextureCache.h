#pragma once
// GPU copies of the generated textures, made on first use by name and kept
// for the renderer's life (the library never changes a texture once made). A
// name the library does not know binds plain white, so an empty or unknown
// slot leaves the colour as it is. Needs the context to be current.
#include "platform/render/gl/GlApi.h"

#include <functional>
#include <map>
#include <string>

namespace torvel {

struct TextureImage;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // Binds the texture to the unit and gives the metres one copy of it covers.
    float bind(const std::string& name, GLenum unit);
    // Forgets every GL object without deleting it, when the context is gone.
    void abandon();

private:
    struct Entry {
        GLuint texture = 0;
        float tileMetres = 1.0f;
    };
    const Entry& entryFor(const std::string& name);
    static Entry upload(const TextureImage& texture);

    std::map<std::string, Entry, std::less<>> m_entries;
    GLuint m_white = 0;
};

} // namespace torvel
