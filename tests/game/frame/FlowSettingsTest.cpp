// The flow settings file: its values as written, and the defaults (with a
// warning) for a file that is missing, not JSON, or holds a value of the wrong
// kind, so a bad file never stops the game.
#include "game/frame/FlowSettings.h"

#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

TEST(FlowSettings, ReadsItsValuesAndFallsBackToTheDefaultsOnABadFile)
{
    test::TempStoreDir dir;
    const auto write = [&dir](const char* name, const char* text) {
        std::ofstream(dir.file(name)) << text;
        return dir.file(name);
    };
    const FlowSettings read = FlowSettings::load(write(
        "good.json", R"({"androidGameId": "a", "enableTestMode": false, "advertReadySeconds": 1.5,
                        "advertShowSeconds": 2, "urlTorvel2": "https://example.org/x"})"));
    EXPECT_EQ(read.androidGameId, "a");
    EXPECT_FALSE(read.enableTestMode);
    EXPECT_EQ(read.adverts.readySeconds, 1.5);
    EXPECT_EQ(read.adverts.showSeconds, 2.0);
    EXPECT_EQ(read.urlTorvel2, "https://example.org/x");

    const FlowSettings defaults;
    for (const auto& file : {dir.file("missing.json"), write("broken.json", "{"),
                             write("wrong.json", R"({"advertReadySeconds": "soon", "androidGameId": "b"})")}) {
        const FlowSettings fallen = FlowSettings::load(file);
        EXPECT_EQ(fallen.androidGameId, defaults.androidGameId) << file;
        EXPECT_EQ(fallen.adverts.readySeconds, defaults.adverts.readySeconds) << file;
        EXPECT_TRUE(fallen.urlTorvel2.empty()) << file;
    }
}

} // namespace
} // namespace torvel
