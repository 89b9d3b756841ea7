// The run's settings: a window asked for on the command line is not saved as
// the player's choice, a rebind that no longer reads costs only the rebinds,
// and the volumes and language reach the application.
#include "platform/desktop/DesktopShell.h"

#include "platform/core/AppContext.h"
#include "platform/core/Language.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvel {
namespace {

class DesktopShellTest : public ::testing::Test {
protected:
    // Settings come from the fixture's own directory, so a second SettingsFile on file() reads
    // what the shell wrote to disk, not what it holds in memory.
    std::shared_ptr<DesktopShell> openShell()
    {
        return std::make_shared<DesktopShell>(SettingsFile(file()),
                                              PlayerKeymap::fromFile(TORVEL_SOURCE_DATA_DIR "/input/keymap.json"));
    }
    std::filesystem::path file() const { return dir.file(SettingsFile::kFileName); }

    test::TempStoreDir dir;
};

TEST_F(DesktopShellTest, ACommandLineWindowIsForThisRunOnly)
{
    auto shell = openShell();
    shell->overrideWindowForRun(WindowMode::Windowed, {960, 540});
    shell->settings().musicVolume = 0.5f;
    ASSERT_TRUE(shell->save());
    UserSettings saved = SettingsFile(file()).load().settings;
    // The size stays at its default although the volume set in the same run is saved, so the
    // override must be kept apart from what save writes.
    EXPECT_EQ(saved.windowSize, Resolution{});
    EXPECT_EQ(saved.musicVolume, 0.5f);

    shell->settings().windowMode = WindowMode::PresetMid;  // the player picks one in the menu
    // windowChosen makes the run's window the player's own: the mode picked here is saved, and the
    // 960 by 540 from the override now goes with it.
    shell->windowChosen();
    ASSERT_TRUE(shell->save());
    saved = SettingsFile(file()).load().settings;
    EXPECT_EQ(saved.windowMode, WindowMode::PresetMid);
    EXPECT_EQ(saved.windowSize, (Resolution{960, 540}));
}

TEST_F(DesktopShellTest, ADamagedFileIsReportedAndReplacedByTheDefaultsOnDisk)
{
    // This is well-formed JSON with a number where text belongs, so the type is what fails. The
    // temporary stream closes at the end of the statement, before the shell reads the file.
    std::ofstream(file()) << "{\"language\": 7}";
    auto shell = openShell();
    EXPECT_FALSE(shell->loadProblem().empty());
    EXPECT_TRUE(std::filesystem::exists(file().string() + ".damaged"));
    const SettingsFile::Loaded reread = SettingsFile(file()).load();
    // A second load without a problem shows that the file itself was replaced, not just the values
    // in memory.
    EXPECT_TRUE(reread.problem.empty());
    EXPECT_EQ(reread.settings, UserSettings{});
}

TEST_F(DesktopShellTest, AnUnreadableRebindIsDroppedNotTheKeyboard)
{
    auto shell = openShell();
    shell->settings().rebinds["jumpBtn"] = ButtonRebind{{"NoSuchKey"}, {}};
    // Building the keymap also edits the settings: the unreadable rebind is removed, and jumpBtn
    // falls back to the keys from the keymap file.
    const Keymap keymap = shell->keymap();
    EXPECT_TRUE(shell->settings().rebinds.empty());
    EXPECT_FALSE(keymap.buttons.at("jumpBtn").keys.empty());
}

TEST_F(DesktopShellTest, VolumesAndLanguageReachTheApplication)
{
    AppContext app;
    // Declared after app so that it is destroyed first, while the context it refers to still
    // exists.
    const AppContext::Installed installed(app);
    auto shell = openShell();
    shell->settings().masterVolume = 0.6f;
    shell->settings().effectsVolume = 0.3f;
    shell->settings().language = "ja";
    shell->applyAll();
    EXPECT_EQ(app.volumes.master, 0.6f);
    EXPECT_EQ(app.volumes.effects, 0.3f);
    EXPECT_TRUE(Language::isJapanese());

    shell->setMuted(true);
    // Muting reaches the application's volumes through this call; the stored setting stays at 0.6.
    shell->applyAudio();
    EXPECT_EQ(app.volumes.master, 0.0f);
    EXPECT_EQ(shell->settings().masterVolume, 0.6f) << "muting keeps the player's volume";
    // The language is global state and would otherwise carry over into later tests.
    Language::resetToEnvironment();
}

} // namespace
} // namespace torvel
