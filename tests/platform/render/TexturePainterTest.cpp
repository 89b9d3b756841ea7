/*
 * Paints textures from JSON recipes and looks at the resulting pixels, or at the error text when a
 * recipe is refused. Every test goes through the helper below, which parses the recipe and passes
 * it to TexturePainter::paint().
 */
#include "platform/render/TexturePainter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace torvel {
namespace {

TextureImage paintTexturePainterTest(const char* recipe) { return TexturePainter::paint(nlohmann::json::parse(recipe)); }

TEST(TexturePainterTest, SplatsCoverPartOfAClearTextureTheSameWayEveryTime)
{
    const char* recipe = R"({"size": 64, "color": [1, 1, 1, 0], "tileMetres": 0.5,
        "layers": [{"pattern": "splats", "count": 3, "radius": [0.08, 0.12], "seed": 7, "color": [0.6, 0, 0]}]})";
    const TextureImage a = paintTexturePainterTest(recipe);
    EXPECT_EQ(a.image.width, 64);
    EXPECT_EQ(a.tileMetres, 0.5f);
    // The splat red of 0.6 becomes about 153, so the limit of 140 leaves room for small
    // variations.
    const auto covered = std::count_if(a.image.pixels.begin(), a.image.pixels.end(),
                                       [](const Rgba& p) { return p.a == 255 && p.r > 140 && p.g == 0; });
    const auto clear = std::count_if(a.image.pixels.begin(), a.image.pixels.end(), [](const Rgba& p) { return p.a == 0; });
    // Of 4096 pixels, more than 81 must be covered and more than 2048 must stay clear.
    EXPECT_GT(covered, 64 * 64 / 50);
    EXPECT_GT(clear, 64 * 64 / 2);
    // A second paint of the same recipe, with the same seed, must match pixel for pixel.
    EXPECT_EQ(paintTexturePainterTest(recipe).image.pixels, a.image.pixels);
}

TEST(TexturePainterTest, BricksLayMortarRowsAndStaggeredJoints)
{
    const TextureImage t = paintTexturePainterTest(R"({"size": 32, "color": [0.6, 0.2, 0.1],
        "layers": [{"pattern": "bricks", "rows": 4, "columns": 2, "mortar": 0.125, "color": [1, 1, 1]}]})");
    // Only mortar reaches green 255, as the brick's 0.2 is about 51. Rows are 8 pixels high and
    // bricks 16 wide, so y 12 lies in the second row, where a shift of 8 moves the joint from x 0
    // to x 8.
    const auto white = [&](int x, int y) { return t.image.at(x, y).g == 255; };
    EXPECT_TRUE(white(5, 0)) << "a mortar row along the top of each row of bricks";
    EXPECT_TRUE(white(0, 4)) << "a joint at the left of the first row";
    EXPECT_FALSE(white(0, 12)) << "the second row is shifted half a brick";
    EXPECT_TRUE(white(8, 12));
    EXPECT_FALSE(white(5, 4)) << "brick";
}

TEST(TexturePainterTest, BrokenRecipesSayWhatIsWrong)
{
    // 1024 is a power of two but is refused with the same message, so the size has an upper limit
    // as well.
    const struct {
        const char* recipe;
        const char* message;
    } cases[] = {
        {R"({"size": 48})", "power of two"},
        {R"({"size": 1024})", "power of two"},
        {R"({"color": [1, 0]})", "\"color\""},
        {R"({"layers": {}})", "\"layers\""},
        {R"({"layers": [{"pattern": "plaid"}]})", "unknown pattern \"plaid\""},
        {R"({"layers": [{"pattern": "splats", "radius": 0.1}]})", "\"radius\""},
        {R"({"layers": [{"pattern": "noise", "amount": "lots"}]})", "\"amount\""},
    };
    for (const auto& c : cases) {
        try {
            paintTexturePainterTest(c.recipe);
            ADD_FAILURE() << c.recipe << " was accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace torvel
