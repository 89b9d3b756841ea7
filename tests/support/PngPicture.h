#pragma once
// Screenshots of the real executable read back: our PNG writer stores its
// image data uncompressed, so a few lines decode it. Regions are fractions of
// the image, so checks hold at any window size.
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace torvel::test {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    Rgb at(int x, int y) const
    {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {float(rgba[i]), float(rgba[i + 1]), float(rgba[i + 2])};
    }
};

inline std::uint32_t readBigEndian32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// The IDAT payloads after the zlib header, joined, with their stored-block
// framing taken off; nothing when a block is compressed (not our writer's).
inline std::optional<std::vector<std::uint8_t>> unstoreImageData(const std::vector<std::uint8_t>& zlib)
{
    std::vector<std::uint8_t> raw;
    std::size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > zlib.size() || (zlib[at] >> 1) != 0)
            return std::nullopt;
        last = zlib[at] & 1;
        const std::size_t length = zlib[at + 1] | (zlib[at + 2] << 8);
        if (at + 5 + length > zlib.size())
            return std::nullopt;
        raw.insert(raw.end(), zlib.begin() + static_cast<long>(at + 5), zlib.begin() + static_cast<long>(at + 5 + length));
        at += 5 + length;
    }
    return raw;
}

inline std::optional<Picture> readPng(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Picture picture;
    std::vector<std::uint8_t> zlib;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::size_t n = readBigEndian32(png, at);
        const std::string type(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
        if (type == "IHDR") {
            picture.width = static_cast<int>(readBigEndian32(png, at + 8));
            picture.height = static_cast<int>(readBigEndian32(png, at + 12));
        } else if (type == "IDAT") {
            zlib.insert(zlib.end(), png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + n));
        }
        at += 12 + n;
    }
    const auto raw = unstoreImageData(zlib);
    const std::size_t row = static_cast<std::size_t>(picture.width) * 4 + 1;  // a filter byte, then RGBA
    if (!raw || picture.width <= 0 || raw->size() != row * static_cast<std::size_t>(picture.height))
        return std::nullopt;
    for (std::size_t y = 0; y < static_cast<std::size_t>(picture.height); ++y) {
        if ((*raw)[y * row] != 0)
            return std::nullopt;
        picture.rgba.insert(picture.rgba.end(), raw->begin() + static_cast<long>(y * row + 1),
                            raw->begin() + static_cast<long>((y + 1) * row));
    }
    return picture;
}

// A region in fractions of the image, so the checks hold at any window size.
struct Region {
    float left, top, right, bottom;
};

inline Rgb average(const Picture& p, Region r)
{
    Rgb sum;
    int n = 0;
    for (int y = int(r.top * p.height); y < int(r.bottom * p.height); ++y)
        for (int x = int(r.left * p.width); x < int(r.right * p.width); ++x) {
            const Rgb c = p.at(x, y);
            sum.r += c.r, sum.g += c.g, sum.b += c.b;
            ++n;
        }
    return n ? Rgb{sum.r / n, sum.g / n, sum.b / n} : Rgb{};
}

// How many pixels of the region the test accepts.
inline int countPixels(const Picture& p, Region r, const std::function<bool(Rgb)>& accepts)
{
    int n = 0;
    for (int y = int(r.top * p.height); y < int(r.bottom * p.height); ++y)
        for (int x = int(r.left * p.width); x < int(r.right * p.width); ++x)
            n += accepts(p.at(x, y)) ? 1 : 0;
    return n;
}

// The navy cardigan of the school uniform the player wears at first start.
// Darker than the sky at its deepest.
inline bool isCardiganNavy(Rgb c) { return c.b > 65 && c.b < 120 && c.r < 60 && c.g < 70; }

} // namespace torvel::test
