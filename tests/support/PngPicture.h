#pragma once
// Screenshots of the real executable read back through PngReader, as colours
// a check can compare. Regions are fractions of the image, so checks hold at
// any window size.
#include "support/PngReader.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel::test {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

struct Picture {
    Image image;
    int width = 0;
    int height = 0;

    Rgb at(int x, int y) const
    {
        const Rgba& p = image.at(x, y);
        return {float(p.r), float(p.g), float(p.b)};
    }
};

inline std::optional<Picture> readPng(const std::string& file)
{
    auto image = PngReader::read(file);
    if (!image)
        return std::nullopt;
    const int width = image->width, height = image->height;
    return Picture{std::move(*image), width, height};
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
