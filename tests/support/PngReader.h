#pragma once
// Reads a PNG back into an Image (with stb_image, compiled here once), so a
// test can look at what the writer or a screenshot stored.
#include "platform/app/Image.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace torvel::test {

class PngReader {
public:
    // Nothing when the bytes are not a PNG.
    static std::optional<Image> decode(const std::vector<std::uint8_t>& png);
    static std::optional<Image> read(const std::filesystem::path& file);
};

} // namespace torvel::test
