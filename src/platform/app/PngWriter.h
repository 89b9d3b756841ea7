#pragma once
// Encodes an Image as a compressed PNG (8-bit RGBA) with stb_image_write, the
// one place that library is compiled in.
#include "platform/app/Image.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace torvel {

class PngWriter {
public:
    // Empty when the image is empty or cannot be encoded.
    static std::vector<std::uint8_t> encode(const Image& image);
    // False when there is nothing to write or the file cannot be written.
    static bool write(const Image& image, const std::filesystem::path& file);
};

} // namespace torvel
