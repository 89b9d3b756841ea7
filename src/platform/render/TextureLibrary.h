#pragma once
// Textures that materials name in their slots. The game ships no image files:
// each texture is painted at first use from a small recipe,
// data/textures/NAME.json (see TexturePainter), and kept. A recipe that is
// broken is reported once, with its file, and the name then samples as plain
// white, so a bad texture never stops a frame.
#include "platform/app/Image.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace torvel {

struct TextureImage {
    Image image;
    float tileMetres = 1.0f;  // the size one copy covers on a surface
};

class TextureLibrary {
public:
    static TextureLibrary& instance();

    // Nothing when the name is neither added nor a readable recipe.
    const TextureImage* find(std::string_view name);
    void add(std::string name, TextureImage texture);

private:
    TextureLibrary() = default;
    std::optional<TextureImage> paintFromFile(std::string_view name) const;

    // An empty entry remembers a name that has no texture.
    std::map<std::string, std::optional<TextureImage>, std::less<>> m_textures;
};

} // namespace torvel
