// The park's dusk as the player sees it: the real executable in a window,
// warped by the debug panel's keys once to the shops (no zone) and once to the
// park (a zone), each screenshot taken after the ambience has settled. The
// view's camera turn is the same in both, so the sky band at the top of the
// picture shows the sky alone. Skipped where no window can be opened.
#include "platform/app/Window.h"
#include "support/PngPicture.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace torvel {
namespace {

// Above the buildings, right of the status panel, left of the touch area.
constexpr test::Region kTownZoneSky{0.30f, 0.0f, 0.44f, 0.12f};

std::optional<test::Picture> townZoneShot(const test::TempStoreDir& dir, const std::string& script, const char* name)
{
    const std::string shot = (dir.path() / name).string();
    const std::string command = std::string("\"") + TORVEL_BINARY + "\" --scene main --seconds 4 --seed 1 --data-dir \"" +
                                dir.path().string() + "\" --input \"" + TORVEL_SOURCE_DATA_DIR + "/scripts/" +
                                script + "\" --screenshot \"" + shot + "\" >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    return test::readPng(shot);
}

TEST(TownZoneRender, TheParkAtDuskHasAWarmSkyWhereTheTownsSkyIsBlue)
{
    if (!Window::displayAvailable())
        GTEST_SKIP() << "no display to open a window on";
    test::TempStoreDir dir;
    const auto outside = townZoneShot(dir, "debug-warp-shops.txt", "shops.png");
    const auto inside = townZoneShot(dir, "debug-warp-park.txt", "park.png");
    ASSERT_TRUE(outside && inside) << "a windowed run failed or left no screenshot";

    const test::Rgb town = test::average(*outside, kTownZoneSky);
    const test::Rgb dusk = test::average(*inside, kTownZoneSky);
    EXPECT_GT(town.b, town.r + 60) << "town sky " << town.r << "," << town.g << "," << town.b;
    EXPECT_GT(dusk.r, dusk.b + 40) << "park sky " << dusk.r << "," << dusk.g << "," << dusk.b;
    EXPECT_GT(dusk.r, town.r + 30);
    EXPECT_LT(dusk.b, town.b - 60);
}

} // namespace
} // namespace torvel
