/*
 * Compresses an image to PNG in memory, then optionally writes those bytes to a file. An empty
 * vector is the failure signal between encode() and write().
 */
#include "platform/app/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <fstream>

namespace torvel {
namespace {

void appendPngBytes(void* context, void* data, int size)
{
    // The context is the vector whose address encode() passes to stb.
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

} // namespace

std::vector<std::uint8_t> PngWriter::encode(const Image& image)
{
    std::vector<std::uint8_t> png;
    if (image.empty())
        return png;
    // Rows are tightly packed: 100 pixels make a stride of 400 bytes.
    const int rowBytes = image.width * static_cast<int>(sizeof(Rgba));
    if (!stbi_write_png_to_func(appendPngBytes, &png, image.width, image.height, 4, image.pixels.data(), rowBytes))
        png.clear();
    return png;
}

bool PngWriter::write(const Image& image, const std::filesystem::path& file)
{
    // Encoding comes before the file is opened, because trunc would otherwise wipe an existing
    // file even when encoding fails.
    const std::vector<std::uint8_t> png = encode(image);
    if (png.empty())
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Flushing first lets errors in buffered output show in the result; a failed open also ends up
    // false here.
    return static_cast<bool>(out.flush());
}

} // namespace torvel
