/*
 * Checks PNG encoding by decoding the result with the test support's reader and comparing pixels,
 * and checks that an empty image or a path that cannot be created is reported through the return
 * value.
 */
#include "platform/app/PngWriter.h"

#include "support/PngReader.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Red holds the column and green the row, so a flipped or transposed picture cannot compare equal,
// and alpha drops from 255 to 128 at x = 100. The size keeps x at most 199 and y at most 99, so
// neither wraps in a byte.
Image pngWriterTestGradient()
{
    Image image(200, 100);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7,
                              static_cast<std::uint8_t>(x < 100 ? 255 : 128)};
    return image;
}

TEST(PngWriterTest, ImageRoundTripsCompressed)
{
    const Image image = pngWriterTestGradient();
    const auto png = PngWriter::encode(image);
    const auto back = test::PngReader::decode(png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 200);
    EXPECT_EQ(back->height, 100);
    EXPECT_EQ(back->pixels, image.pixels) << "every pixel, alpha included, in row order from the top";
    EXPECT_LT(png.size(), image.pixels.size() * sizeof(Rgba) / 4) << "a smooth picture compresses well";
}

TEST(PngWriterTest, NothingToWriteOrNowhereToWriteFails)
{
    EXPECT_TRUE(PngWriter::encode(Image()).empty());
    EXPECT_FALSE(PngWriter::write(Image(), "empty.png"));
    EXPECT_FALSE(PngWriter::write(Image(1, 1), "no-such-directory/shot.png"));
}

} // namespace
} // namespace torvel
