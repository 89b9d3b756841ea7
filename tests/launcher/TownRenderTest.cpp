// The town as the player first sees it, drawn by the real executable in a
// window: sky above the horizon, the street at the bottom, the player's red
// shirt in the middle of the view. Runs torvel once with --screenshot and reads
// the PNG back (our writer stores it uncompressed, so a few lines decode it).
// Skipped where no window can be opened.
#include "platform/app/Window.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace torvel {
namespace {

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

std::uint32_t readBigEndian32(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}

// The IDAT payloads after the zlib header, joined, with their stored-block
// framing taken off; nothing when a block is compressed (not our writer's).
std::optional<std::vector<std::uint8_t>> unstoreImageData(const std::vector<std::uint8_t>& zlib)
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

std::optional<Picture> readPng(const std::string& file)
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

Rgb average(const Picture& p, Region r)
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

bool isShirtRed(Rgb c)
{
    return c.r > 130 && c.r > 2.0f * c.g && c.r > 2.0f * c.b;
}

int countShirtRed(const Picture& p, Region r)
{
    int n = 0;
    for (int y = int(r.top * p.height); y < int(r.bottom * p.height); ++y)
        for (int x = int(r.left * p.width); x < int(r.right * p.width); ++x)
            n += isShirtRed(p.at(x, y)) ? 1 : 0;
    return n;
}

// Above the school and the shops, clear of the on-screen buttons.
constexpr Region kSky{0.15f, 0.0f, 0.45f, 0.1f};
// The street between the joystick and the buttons.
constexpr Region kTownStreet{0.25f, 0.88f, 0.44f, 0.98f};
// The player stands in the middle of the view, the camera a few metres behind.
constexpr Region kPlayer{0.45f, 0.42f, 0.55f, 0.62f};

class TownRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!Window::displayAvailable())
            return;
        test::TempStoreDir dir;
        const std::string shot = (dir.path() / "town.png").string();
        const std::string command = std::string("\"") + TORVEL_BINARY + "\" --seconds 2 --seed 1 --data-dir \"" +
                                    dir.path().string() + "\" --screenshot \"" + shot + "\" >/dev/null 2>&1";
        s_exitCode = std::system(command.c_str());
        s_picture = readPng(shot);
    }
    static void TearDownTestSuite() { s_picture.reset(); }

    void SetUp() override
    {
        if (!Window::displayAvailable())
            GTEST_SKIP() << "no display to open a window on";
        ASSERT_EQ(s_exitCode, 0) << "torvel did not finish its windowed run";
        ASSERT_TRUE(s_picture) << "the screenshot is missing or not a PNG of our writer";
    }
    const Picture& picture() const { return *s_picture; }

    static inline int s_exitCode = -1;
    static inline std::optional<Picture> s_picture;
};

TEST_F(TownRenderTest, ImageHasTheWindowsShapeAndIsNotOneColour)
{
    EXPECT_EQ(picture().width * 9, picture().height * 16);
    const Rgb first = picture().at(0, 0);
    int differing = 0;
    for (int y = 0; y < picture().height; y += 16)
        for (int x = 0; x < picture().width; x += 16) {
            const Rgb c = picture().at(x, y);
            differing += (c.r != first.r || c.g != first.g || c.b != first.b) ? 1 : 0;
        }
    EXPECT_GT(differing, picture().width * picture().height / 256 / 2);
}

TEST_F(TownRenderTest, SkyAboveIsBlueAndBrighterThanTheStreetBelow)
{
    const Rgb sky = average(picture(), kSky);
    const Rgb street = average(picture(), kTownStreet);
    EXPECT_GT(sky.b, sky.r + 60) << "sky " << sky.r << "," << sky.g << "," << sky.b;
    EXPECT_GT(sky.b, sky.g + 20);
    EXPECT_LT(street.b, street.r + 25) << "street " << street.r << "," << street.g << "," << street.b;
    EXPECT_LT(street.r + street.g + street.b, sky.r + sky.g + sky.b - 120);
}

TEST_F(TownRenderTest, PlayersShirtShowsInTheMiddleAndNowhereInTheSky)
{
    const int shirt = countShirtRed(picture(), kPlayer);
    EXPECT_GT(shirt, picture().width * picture().height / 2000) << "red pixels around the middle: " << shirt;
    EXPECT_EQ(countShirtRed(picture(), kSky), 0);
}

} // namespace
} // namespace torvel
