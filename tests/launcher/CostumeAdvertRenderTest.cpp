// The rewarded advert and a bought costume as the player sees them, drawn by
// the real executable in a window. The store says the bikini is worn but not
// owned, so the first start asks for the advert (ready at once in these flow
// settings): it covers the window. The second start finds the bikini owned and
// worn: its yellow top shows on the player. Skipped where no window can be opened.
#include "platform/app/Window.h"
#include "support/PngPicture.h"
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace torvel {
namespace {

using test::Region;
using test::Rgb;

constexpr Region kWholeTop{0.0f, 0.0f, 1.0f, 0.1f};
constexpr Region kPlayerMiddle{0.45f, 0.42f, 0.55f, 0.62f};

// The shipped data with flow settings of its own: adverts ready at once and up for a minute.
std::filesystem::path gameDataWithInstantAdverts(const std::filesystem::path& under)
{
    namespace fs = std::filesystem;
    const fs::path root = under / "gamedata";
    fs::create_directories(root / "settings");
    for (const auto& entry : fs::directory_iterator(TORVEL_SOURCE_DATA_DIR))
        if (entry.path().filename() != "settings")
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
    std::ofstream(root / "settings" / "flow.json")
        << R"({"androidGameId": "test", "enableTestMode": true, "advertReadySeconds": 0, "advertShowSeconds": 60,)"
        << R"( "urlTorvel2": "https://torvel.example.org/torvel2"})";
    return root;
}

int runTorvel(const std::string& arguments)
{
    return std::system((test::quoted(TORVEL_BINARY) + " " + arguments + " >/dev/null 2>&1").c_str());
}

TEST(CostumeAdvertRender, TheAdvertCoversTheWindowAndTheBoughtCostumeIsWornAfterIt)
{
    if (!Window::displayAvailable())
        GTEST_SKIP() << "no display to open a window on";
    test::TempStoreDir dir;
    const std::string store = " --data-dir " + test::quoted(dir.path().string());
    const std::string prefs = (dir.path() / "worn.json").string();
    std::ofstream(prefs) << R"({"format": "torvel-prefs", "version": 1, "entries": [)"
                         << R"({"key": "SaveData_EquipCostume", "kind": "int", "value": 4}]})";
    ASSERT_EQ(runTorvel("prefs import " + test::quoted(prefs) + store), 0);
    const std::string data = " --game-data " + test::quoted(gameDataWithInstantAdverts(dir.path()).string());

    const std::string advertShot = (dir.path() / "advert.png").string();
    ASSERT_EQ(runTorvel("--seconds 2 --seed 1" + store + data + " --screenshot " + test::quoted(advertShot)), 0);
    const auto advert = test::readPng(advertShot);
    ASSERT_TRUE(advert);
    const Rgb top = test::average(*advert, kWholeTop);
    EXPECT_LT(top.r + top.g + top.b, 200) << "the advert's dark panel, not the sky: " << top.r << "," << top.g << ","
                                          << top.b;
    EXPECT_GT(top.b, top.r + 15);

    const std::string wornShot = (dir.path() / "worn.png").string();
    ASSERT_EQ(runTorvel("--seconds 2 --seed 1" + store + data + " --screenshot " + test::quoted(wornShot)), 0);
    const auto worn = test::readPng(wornShot);
    ASSERT_TRUE(worn);
    const int yellow = test::countPixels(*worn, kPlayerMiddle, [](Rgb c) { return c.r > 150 && c.g > 120 && c.b < 70; });
    EXPECT_GT(yellow, worn->width * worn->height / 20000) << "yellow pixels on the player: " << yellow;
    const Rgb sky = test::average(*worn, {0.15f, 0.0f, 0.45f, 0.1f});
    EXPECT_GT(sky.b, sky.r + 60) << "no advert the second time: the bikini is owned";
}

} // namespace
} // namespace torvel
