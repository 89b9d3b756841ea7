/*
 * Finds textures by name, painting one from its recipe file on first request and keeping the
 * result in a shared map.
 */
#include "platform/render/TextureLibrary.h"

#include "platform/core/DataPaths.h"
#include "platform/core/Log.h"
#include "platform/render/TexturePainter.h"
#include "platform/scene/SceneLoader.h"

#include <stdexcept>

namespace torvel {

TextureLibrary& TextureLibrary::instance()
{
    static TextureLibrary library;
    return library;
}

const TextureImage* TextureLibrary::find(std::string_view name)
{
    auto it = m_textures.find(name);
    // A failure is stored too, as an empty entry, so the file is not tried again on later lookups.
    if (it == m_textures.end())
        it = m_textures.emplace(std::string(name), paintFromFile(name)).first;
    return it->second ? &*it->second : nullptr;
}

// Overwrites an empty entry as well, so a texture added after a failed lookup is found.
void TextureLibrary::add(std::string name, TextureImage texture) { m_textures[std::move(name)] = std::move(texture); }

std::optional<TextureImage> TextureLibrary::paintFromFile(std::string_view name) const
{
    const auto file = DataPaths::file("textures") / (std::string(name) + ".json");
    std::error_code ec;
    // A name without a file returns quietly; an error is logged just for a recipe that fails to
    // read or paint.
    if (name.empty() || name.find('/') != std::string_view::npos || !std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    try {
        return TexturePainter::paint(readJsonFile(file));
    } catch (const std::exception& e) {
        Log::error(std::string("texture recipe ") + file.string() + ": " + e.what());
        return std::nullopt;
    }
}

} // namespace torvel
