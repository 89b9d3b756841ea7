// settings.json: what is saved comes back, a damaged file is moved aside and
// the defaults take its place, and odd values are brought into range.
#include "platform/desktop/SettingsFile.h"
#include "support/TempStoreDir.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace torvel::test {
namespace {

void writeSettingsFileTestText(const std::filesystem::path& file, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // opens the file. Binary mode keeps the bytes as given for the later comparison.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(SettingsFile, EveryChoiceComesBackFromTheFile)
{
    TempStoreDir dir;
    // The test does not create "nested" itself, so save has to make the missing folder.
    const SettingsFile file(dir.path() / "nested" / SettingsFile::kFileName);
    UserSettings chosen;
    chosen.windowMode = WindowMode::PresetHigh;
    chosen.windowSize = {1600, 900};
    chosen.masterVolume = 0.5f;
    chosen.musicVolume = 0.25f;
    chosen.effectsVolume = 0.75f;
    chosen.language = "ja";
    chosen.cameraSensitivity = 2.0f;
    chosen.invertCamera = true;
    chosen.showTouchControls = false;
    chosen.rebinds["punchBtn"] = ButtonRebind{{"H"}, {"y", "righttrigger"}};
    chosen.touchLayout["jumpBtn"] = TouchPlacement{{0.25f, 0.75f}, 1.5f};

    // save returns a value that tests false on success. Asserted, since a failed save would leave
    // load nothing to read back.
    ASSERT_FALSE(file.save(chosen));
    const SettingsFile::Loaded loaded = file.load();

    EXPECT_TRUE(loaded.problem.empty());
    EXPECT_EQ(loaded.settings, chosen);
    EXPECT_FALSE(std::filesystem::exists(file.path().string() + ".tmp"));
}

TEST(SettingsFile, MissingFileIsTheDefaultsWithoutComplaint)
{
    TempStoreDir dir;
    const SettingsFile::Loaded loaded = SettingsFile(dir.file(SettingsFile::kFileName)).load();
    EXPECT_TRUE(loaded.problem.empty());
    EXPECT_EQ(loaded.settings, UserSettings{});
}

TEST(SettingsFile, DamagedFileIsKeptAsideAndReplacedByTheDefaults)
{
    struct Case {
        const char* what;
        const char* text;
    };
    // The first text does not parse, the second parses to something other than an object, and the
    // rest hold one bad value each. One such value costs the whole file, unlike an out-of-range
    // number, which is clamped.
    const Case cases[] = {
        {"cut off", "{\"masterVolume\": 0.5, \"lang"},
        {"not an object", "[1, 2]"},
        {"wrong kind", "{\"masterVolume\": \"loud\"}"},
        {"unknown mode", "{\"windowMode\": \"tiny\"}"},
        {"unknown language", "{\"language\": \"xx\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh folder per case keeps the expected suffix at -1; a shared one would still hold
        // the previous case's file.
        TempStoreDir dir;
        const SettingsFile file(dir.file(SettingsFile::kFileName));
        // With the plain .damaged name taken, load has to pick a numbered one.
        writeSettingsFileTestText(dir.file(SettingsFile::kFileName + std::string(".damaged")), "older");
        writeSettingsFileTestText(file.path(), c.text);

        const SettingsFile::Loaded loaded = file.load();

        EXPECT_FALSE(loaded.problem.empty());
        EXPECT_EQ(loaded.settings, UserSettings{});
        EXPECT_FALSE(std::filesystem::exists(file.path()));
        // An earlier damaged file is not overwritten.
        EXPECT_EQ(loaded.keptAside.filename(), "settings.json.damaged-1");
        std::ifstream aside(loaded.keptAside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), c.text);
    }
}

TEST(SettingsFile, ValuesOutOfRangeAreBroughtIntoRange)
{
    // Parsed straight from JSON, with no file involved. Numbers move to the nearer limit: volume 3
    // becomes 1 and -1 becomes 0, width 10 becomes 320, and scale 0 becomes 0.25, so the control
    // keeps a visible size.
    const UserSettings s = SettingsFile::fromJson(nlohmann::json::parse(
        R"({"masterVolume": 3, "musicVolume": -1, "cameraSensitivity": 100, "windowWidth": 10,
            "touchLayout": {"jumpBtn": {"x": 2, "y": -1, "scale": 0}}})"));
    EXPECT_EQ(s.masterVolume, 1.0f);
    EXPECT_EQ(s.musicVolume, 0.0f);
    EXPECT_EQ(s.cameraSensitivity, 5.0f);
    EXPECT_EQ(s.windowSize.width, 320);
    EXPECT_EQ(s.touchLayout.at("jumpBtn"), (TouchPlacement{{1.0f, 0.0f}, 0.25f}));
}

} // namespace
} // namespace torvel::test
