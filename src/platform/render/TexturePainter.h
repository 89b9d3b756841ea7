#pragma once
// Paints a texture from its recipe: a square of `size` texels (a power of
// two, 4 to 512) filled with `color`, then the `layers` in order, each one
// pattern laid over what is there:
//   noise    {amount, cell, seed}: brightness varied by up to ±amount per cell of texels
//   bricks   {rows, columns, mortar, color}: mortar lines of the given width (a
//            fraction of a brick's height), every other row shifted half a brick
//   stripes  {axis "x"|"y", count, width, offset, color}: bands across the texture
//   windows  {rows, columns, margin, color}: one rectangle inside each cell
//   splats   {count, radius [min, max], seed, color}: round blots, each with drops
// Colours are [r, g, b] or [r, g, b, a]; lengths are fractions of the texture.
// Patterns tile, so a texture repeats without seams. The same recipe always
// paints the same texels. Throws std::invalid_argument saying what is wrong.
#include "platform/render/TextureLibrary.h"

#include <nlohmann/json.hpp>

namespace torvel {

class TexturePainter {
public:
    static TextureImage paint(const nlohmann::json& recipe);
};

} // namespace torvel
