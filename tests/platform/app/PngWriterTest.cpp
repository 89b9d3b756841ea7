#include "platform/app/PngWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

std::uint32_t be32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool crcGood = false;
};

std::vector<Chunk> chunks(const std::vector<std::uint8_t>& png)
{
    std::vector<Chunk> out;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t n = be32(png, at);
        Chunk c;
        c.type.assign(png.begin() + static_cast<long>(at + 4), png.begin() + static_cast<long>(at + 8));
        c.data.assign(png.begin() + static_cast<long>(at + 8), png.begin() + static_cast<long>(at + 8 + n));
        c.crcGood = PngWriter::crc32(png.data() + at + 4, n + 4) == be32(png, at + 8 + n);
        out.push_back(std::move(c));
        at += 12 + n;
    }
    return out;
}

// Reads back a zlib stream made only of stored blocks, checking its framing.
std::vector<std::uint8_t> unstore(const std::vector<std::uint8_t>& z)
{
    std::vector<std::uint8_t> raw;
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check bits";
    std::size_t at = 2;
    for (bool last = false; !last;) {
        last = z.at(at) & 1;
        EXPECT_EQ(z[at] >> 1, 0) << "stored block";
        const unsigned len = z[at + 1] | (z[at + 2] << 8);
        const unsigned nlen = z[at + 3] | (z[at + 4] << 8);
        EXPECT_EQ(len ^ 0xffffu, nlen);
        raw.insert(raw.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + len));
        at += 5 + len;
    }
    EXPECT_EQ(be32(z, at), PngWriter::adler32(raw));
    EXPECT_EQ(at + 4, z.size());
    return raw;
}

TEST(PngWriterTest, ChecksumsMatchTheirStandardCheckValues)
{
    const std::string digits = "123456789";
    EXPECT_EQ(PngWriter::crc32(reinterpret_cast<const std::uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(PngWriter::adler32({word.begin(), word.end()}), 0x11E60398u);
}

TEST(PngWriterTest, ImageLargerThanOneStoredBlockRoundTrips)
{
    // 200 x 100 x 4 bytes plus filter bytes: more than one 64 KiB stored block.
    Image image(200, 100);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            image.at(x, y) = {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
    const auto png = PngWriter::encode(image);
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
    const auto parts = chunks(png);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].type, "IHDR");
    EXPECT_EQ(parts[2].type, "IEND");
    for (const Chunk& c : parts)
        EXPECT_TRUE(c.crcGood) << c.type;
    EXPECT_EQ(be32(parts[0].data, 0), 200u);
    EXPECT_EQ(be32(parts[0].data, 4), 100u);
    EXPECT_EQ(parts[0].data[8], 8);  // bits per channel
    EXPECT_EQ(parts[0].data[9], 6);  // RGBA
    const auto raw = unstore(parts[1].data);
    ASSERT_EQ(raw.size(), 100u * (200u * 4u + 1u));
    const std::size_t row = 37 * (200 * 4 + 1);
    EXPECT_EQ(raw[row], 0) << "filter byte";
    EXPECT_EQ(raw[row + 1 + 150 * 4], 150);     // red of (150, 37)
    EXPECT_EQ(raw[row + 1 + 150 * 4 + 1], 37);  // green
}

TEST(PngWriterTest, UnwritablePathFails)
{
    EXPECT_FALSE(PngWriter::write(Image(1, 1), "no-such-directory/shot.png"));
}

} // namespace
} // namespace torvel
