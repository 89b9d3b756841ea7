#pragma once
// Encodes an Image as a PNG (8-bit RGBA, no interlace). The image data is a
// zlib stream of stored (uncompressed) deflate blocks: screenshots are few and
// small, and this keeps the encoder free of a compression library.
#include "platform/app/Image.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace torvel {

class PngWriter {
public:
    static std::vector<std::uint8_t> encode(const Image& image);
    // False when the file cannot be written.
    static bool write(const Image& image, const std::filesystem::path& file);

    static std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
    static std::uint32_t adler32(const std::vector<std::uint8_t>& data);
};

} // namespace torvel
