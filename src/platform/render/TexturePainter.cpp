/*
 * Paints a texture from a JSON recipe. paint checks the size, fills a square canvas with the base
 * colour, runs the layers in list order so that later ones cover earlier ones, and rounds the
 * result to bytes. The layers share one canvas whose coordinates wrap, so a splat crossing an edge
 * continues on the opposite side and the texture tiles. The recipe checks throw
 * std::invalid_argument, which abandons the whole texture.
 */
#include "platform/render/TexturePainter.h"

#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace torvel {
namespace {

struct TexelCanvas {
    int size = 0;
    std::vector<Vec4> texels;

    Vec4& at(int x, int y)
    {
        // A C++ remainder keeps the sign of the dividend, hence the added size: for size 64, x =
        // -3 gives -3, then 61.
        const int wx = ((x % size) + size) % size;
        const int wy = ((y % size) + size) % size;
        return texels[static_cast<std::size_t>(wy * size + wx)];
    }
    void blend(int x, int y, const Vec4& c)
    {
        Vec4& d = at(x, y);
        // Colour is mixed by the new alpha alone, while coverage builds up: alpha 0.5 over 0.5
        // gives 0.5 + 0.5 * 0.5 = 0.75.
        d = Vec4(glm::mix(Vec3(d), Vec3(c), c.a), c.a + d.a * (1.0f - c.a));
    }
};

float recipeNumber(const nlohmann::json& j, const char* key, float fallback)
{
    if (!j.contains(key))
        return fallback;
    if (!j.at(key).is_number())
        throw std::invalid_argument(std::string("\"") + key + "\" must be a number");
    return j.at(key).get<float>();
}

Vec4 colourOf(const nlohmann::json& j, const char* key, Vec4 fallback)
{
    if (!j.contains(key))
        return fallback;
    const auto& c = j.at(key);
    if (!c.is_array() || c.size() < 3 || c.size() > 4 ||
        !std::all_of(c.begin(), c.end(), [](const nlohmann::json& v) { return v.is_number(); }))
        throw std::invalid_argument(std::string("\"") + key + "\" must be [r, g, b] or [r, g, b, a]");
    // With three numbers given, alpha keeps the 1 set here.
    Vec4 out(1.0f);
    for (std::size_t i = 0; i < c.size(); ++i)
        out[static_cast<int>(i)] = std::clamp(c[i].get<float>(), 0.0f, 1.0f);
    return out;
}

// Raw engine output only: the standard distributions differ between libraries.
float unitFrom(std::mt19937& random) { return static_cast<float>(random() >> 8) / 16777216.0f; }

// Multiplies each square block by one random factor and leaves alpha alone: an amount of 0.1 gives
// factors from 0.9 to just under 1.1. Blocks at the far edges are cut short when the cell does not
// divide the canvas size.
void paintNoise(TexelCanvas& canvas, const nlohmann::json& layer)
{
    const float amount = recipeNumber(layer, "amount", 0.1f);
    const int cell = std::max(1, static_cast<int>(recipeNumber(layer, "cell", 1.0f)));
    std::mt19937 random(static_cast<std::uint32_t>(recipeNumber(layer, "seed", 1.0f)));
    for (int cy = 0; cy < canvas.size; cy += cell)
        for (int cx = 0; cx < canvas.size; cx += cell) {
            const float k = 1.0f + amount * (2.0f * unitFrom(random) - 1.0f);
            for (int y = cy; y < std::min(cy + cell, canvas.size); ++y)
                for (int x = cx; x < std::min(cx + cell, canvas.size); ++x) {
                    Vec4& t = canvas.at(x, y);
                    t = Vec4(glm::clamp(Vec3(t) * k, 0.0f, 1.0f), t.a);
                }
        }
}

void paintBricks(TexelCanvas& canvas, const nlohmann::json& layer)
{
    const int rows = std::max(1, static_cast<int>(recipeNumber(layer, "rows", 8.0f)));
    const int columns = std::max(1, static_cast<int>(recipeNumber(layer, "columns", 4.0f)));
    const Vec4 mortar = colourOf(layer, "color", Vec4(0.8f, 0.8f, 0.78f, 1.0f));
    const float brickHeight = static_cast<float>(canvas.size) / static_cast<float>(rows);
    const float brickWidth = static_cast<float>(canvas.size) / static_cast<float>(columns);
    // At least one texel wide, or thin mortar could vanish: 8 rows on 64 texels are 8 high, so the
    // default 0.1 gives 0.8, raised to 1.
    const float line = std::max(1.0f, recipeNumber(layer, "mortar", 0.1f) * brickHeight);
    for (int y = 0; y < canvas.size; ++y) {
        const int row = static_cast<int>(static_cast<float>(y) / brickHeight);
        const float inRow = static_cast<float>(y) - static_cast<float>(row) * brickHeight;
        // Odd rows move by half a brick. The bond continues across the tile's edge when the row
        // count is even.
        const float shift = (row % 2) * brickWidth * 0.5f;
        for (int x = 0; x < canvas.size; ++x) {
            const float inBrick = std::fmod(static_cast<float>(x) + shift, brickWidth);
            if (inRow < line || inBrick < line)
                canvas.blend(x, y, mortar);
        }
    }
}

void paintStripes(TexelCanvas& canvas, const nlohmann::json& layer)
{
    // The axis is the direction in which the stripes repeat, so "y" gives stripes running along x.
    const bool across = layer.value("axis", std::string("x")) == "y";
    const float count = std::max(1.0f, recipeNumber(layer, "count", 4.0f));
    const float width = recipeNumber(layer, "width", 0.25f);
    const float offset = recipeNumber(layer, "offset", 0.0f);
    const Vec4 colour = colourOf(layer, "color", Vec4(0.0f, 0.0f, 0.0f, 1.0f));
    for (int y = 0; y < canvas.size; ++y)
        for (int x = 0; x < canvas.size; ++x) {
            const float along = static_cast<float>(across ? y : x) / static_cast<float>(canvas.size);
            // With count 4 and width 0.25 on 64 texels, a repeat spans 16 texels and the first 4
            // are painted. Subtracting the floor keeps this right for a negative phase.
            const float phase = along * count - offset;
            if (phase - std::floor(phase) < width)
                canvas.blend(x, y, colour);
        }
}

void paintWindows(TexelCanvas& canvas, const nlohmann::json& layer)
{
    const int rows = std::max(1, static_cast<int>(recipeNumber(layer, "rows", 2.0f)));
    const int columns = std::max(1, static_cast<int>(recipeNumber(layer, "columns", 2.0f)));
    // The cap keeps opposite margins from meeting. With 2 columns on 64 texels, a cell is 32 wide
    // and a margin of 0.2 paints its texels 7 to 25.
    const float margin = std::clamp(recipeNumber(layer, "margin", 0.2f), 0.0f, 0.49f);
    const Vec4 colour = colourOf(layer, "color", Vec4(0.3f, 0.4f, 0.5f, 1.0f));
    for (int y = 0; y < canvas.size; ++y)
        for (int x = 0; x < canvas.size; ++x) {
            const float u = static_cast<float>(x) / static_cast<float>(canvas.size) * static_cast<float>(columns);
            const float v = static_cast<float>(y) / static_cast<float>(canvas.size) * static_cast<float>(rows);
            const float fu = u - std::floor(u), fv = v - std::floor(v);
            if (fu > margin && fu < 1.0f - margin && fv > margin && fv < 1.0f - margin)
                canvas.blend(x, y, colour);
        }
}

void paintDisc(TexelCanvas& canvas, Vec2 centre, float radius, const Vec4& colour)
{
    const int r = static_cast<int>(std::ceil(radius));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) {
            // Depth inside the rim, used below as opacity to soften the last texel: for radius 3,
            // the offset (2, 2) lies 2.83 out and gets about 0.17 of the colour's alpha.
            const float edge = radius - std::sqrt(static_cast<float>(dx * dx + dy * dy));
            if (edge > 0.0f)
                canvas.blend(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy,
                             Vec4(Vec3(colour), colour.a * std::min(1.0f, edge)));
        }
}

void paintSplats(TexelCanvas& canvas, const nlohmann::json& layer)
{
    const int count = std::max(0, static_cast<int>(recipeNumber(layer, "count", 4.0f)));
    // Radii are fractions of the canvas: on 64 texels these defaults give 3.2 to 9.6 texels.
    float smallest = 0.05f, largest = 0.15f;
    if (layer.contains("radius")) {
        const auto& r = layer.at("radius");
        if (!r.is_array() || r.size() != 2 || !r[0].is_number() || !r[1].is_number())
            throw std::invalid_argument("\"radius\" must be [min, max]");
        smallest = r[0].get<float>(), largest = r[1].get<float>();
    }
    const Vec4 colour = colourOf(layer, "color", Vec4(0.5f, 0.0f, 0.0f, 1.0f));
    std::mt19937 random(static_cast<std::uint32_t>(recipeNumber(layer, "seed", 1.0f)));
    const float size = static_cast<float>(canvas.size);
    for (int i = 0; i < count; ++i) {
        const Vec2 centre(unitFrom(random) * size, unitFrom(random) * size);
        const float radius = glm::mix(smallest, largest, unitFrom(random)) * size;
        paintDisc(canvas, centre, radius, colour);
        // Each splat gets four droplets, centred one to two radii out and 0.15 to 0.4 of its
        // radius in size. They draw from the same generator as the splats, so adding or removing a
        // draw here changes the splats that follow.
        for (int drop = 0; drop < 4; ++drop) {
            const float angle = unitFrom(random) * 6.2831853f;
            const float reach = radius * (1.0f + unitFrom(random));
            paintDisc(canvas, centre + reach * Vec2(std::cos(angle), std::sin(angle)),
                      radius * (0.15f + 0.25f * unitFrom(random)), colour);
        }
    }
}

void paintLayer(TexelCanvas& canvas, const nlohmann::json& layer)
{
    if (!layer.is_object() || !layer.contains("pattern") || !layer.at("pattern").is_string())
        throw std::invalid_argument("each layer must be an object with a \"pattern\"");
    const std::string pattern = layer.at("pattern").get<std::string>();
    if (pattern == "noise")
        paintNoise(canvas, layer);
    else if (pattern == "bricks")
        paintBricks(canvas, layer);
    else if (pattern == "stripes")
        paintStripes(canvas, layer);
    else if (pattern == "windows")
        paintWindows(canvas, layer);
    else if (pattern == "splats")
        paintSplats(canvas, layer);
    else
        throw std::invalid_argument("unknown pattern \"" + pattern + "\"");
}

// Rounds to the nearest byte instead of truncating: 0.5 becomes 127.5, then 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

} // namespace

TextureImage TexturePainter::paint(const nlohmann::json& recipe)
{
    if (!recipe.is_object())
        throw std::invalid_argument("a texture recipe must be an object");
    const int size = static_cast<int>(recipeNumber(recipe, "size", 64.0f));
    // A power of two has a single bit set, so the mask gives zero: 64 & 63 is 0, but 96 & 95 is
    // 64.
    if (size < 4 || size > 512 || (size & (size - 1)) != 0)
        throw std::invalid_argument("\"size\" must be a power of two from 4 to 512");
    TexelCanvas canvas{size, std::vector<Vec4>(static_cast<std::size_t>(size * size), colourOf(recipe, "color", Vec4(1.0f)))};
    if (recipe.contains("layers")) {
        if (!recipe.at("layers").is_array())
            throw std::invalid_argument("\"layers\" must be a list");
        for (const auto& layer : recipe.at("layers"))
            paintLayer(canvas, layer);
    }
    // The floor keeps the tile size positive when the recipe gives zero or less.
    TextureImage texture{Image(size, size), std::max(0.01f, recipeNumber(recipe, "tileMetres", 1.0f))};
    for (std::size_t i = 0; i < canvas.texels.size(); ++i) {
        const Vec4& t = canvas.texels[i];
        texture.image.pixels[i] = {toByte(t.r), toByte(t.g), toByte(t.b), toByte(t.a)};
    }
    return texture;
}

} // namespace torvel
