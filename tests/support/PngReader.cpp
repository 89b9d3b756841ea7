/*
 * Decodes PNG bytes into an Image through stb_image; files are loaded whole into memory first, so
 * both entry points share one decoder.
 */
#include "support/PngReader.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace torvel::test {

std::optional<Image> PngReader::decode(const std::vector<std::uint8_t>& png)
{
    int width = 0, height = 0, channels = 0;
    // The 4 forces four channels even for grey or RGB files, as the Rgba copy below needs.
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!pixels)
        return std::nullopt;
    Image image(width, height);
    std::memcpy(image.pixels.data(), pixels, image.pixels.size() * sizeof(Rgba));
    stbi_image_free(pixels);
    return image;
}

std::optional<Image> PngReader::read(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // An unopenable file yields no bytes, so decode returns nullopt.
    return decode({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

} // namespace torvel::test
