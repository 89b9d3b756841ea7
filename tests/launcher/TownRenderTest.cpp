// The town as the player first sees it, drawn by the real executable in a
// window: sky above the horizon, the street at the bottom, the player's
// school uniform in the middle of the view. Runs torvel once with --screenshot
// and reads the PNG back (support/PngPicture.h).
// Skipped where no window can be opened.
#include "platform/app/Window.h"
#include "support/PngPicture.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace torvel {
namespace {

using test::average;
using test::countPixels;
using test::Picture;
using test::readPng;
using test::Region;
using test::Rgb;
using test::isCardiganNavy;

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
        ASSERT_TRUE(s_picture) << "the screenshot is missing or not a PNG";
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

TEST_F(TownRenderTest, PlayersUniformShowsInTheMiddleAndNowhereInTheSky)
{
    const int cardigan = countPixels(picture(), kPlayer, isCardiganNavy);
    EXPECT_GT(cardigan, picture().width * picture().height / 4000) << "navy pixels around the middle: " << cardigan;
    EXPECT_EQ(countPixels(picture(), kSky, isCardiganNavy), 0);
}

} // namespace
} // namespace torvel
