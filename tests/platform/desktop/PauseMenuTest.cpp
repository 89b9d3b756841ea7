// The pause menu over the HUD: opening it stands the scene still, and the
// layout editor moves an on-screen control where the player drags it and
// saves the new place with the settings.
#include "platform/desktop/DesktopShell.h"
#include "platform/desktop/PauseMenu.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiTestWorld.h"
#include "support/TempStoreDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneLoader loader(TORVEL_SOURCE_DATA_DIR);
        loader.loadInto(world.scene, readJsonFile(std::filesystem::path(TORVEL_SOURCE_DATA_DIR) / "ui/touch-layout.json"),
                        "ui/touch-layout.json");
        world.canvasObject.setActive(false);
        world.frame();
    }

    // Reads the rectangle afresh on each call, so it gives the button's place as of the last frame
    // run. The path must match the names in the touch layout file.
    Vec2 jumpCentre()
    {
        return world.scene.findPath("_HudCanvas/PanelWalk/jumpBtn")->getComponent<UiRect>()->screenRect().center();
    }

    // Members are built in this order and destroyed in reverse: the shell needs the directory's
    // path, and the menu needs both the world's scene and the shell.
    test::TempStoreDir dir;
    test::UiTestWorld world;
    std::shared_ptr<DesktopShell> shell = std::make_shared<DesktopShell>(
        SettingsFile(dir.file(SettingsFile::kFileName)),
        PlayerKeymap::fromFile(TORVEL_SOURCE_DATA_DIR "/input/keymap.json"));
    PauseMenu& menu = world.scene.addService<PauseMenu>(world.scene, shell, nullptr);
};

TEST_F(PauseMenuTest, OpeningTheMenuStandsTheSceneStill)
{
    menu.open(PauseMenu::Page::Menu);
    // Read after opening, so that ten further frames can be compared for exact equality: no game
    // time at all may pass while paused.
    const double time = world.scene.clock().exactTime();
    world.frames(10);
    EXPECT_TRUE(world.scene.paused());
    EXPECT_EQ(world.scene.clock().exactTime(), time);
    menu.resume();
    world.frames(10);
    EXPECT_FALSE(world.scene.paused());
    EXPECT_GT(world.scene.clock().exactTime(), time);
}

// Only the scancode is set and the keycode stays zero, so the menu has to recognise keys by their
// position on the keyboard.
SDL_Event pauseMenuTestKey(SDL_Scancode code)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = code;
    return e;
}

// Esc and the pad's start button open the menu and step back out of it; F1
// opens the help and closes it again; while paused every event is the menu's.
TEST_F(PauseMenuTest, EscStartAndF1OpenAndCloseThePages)
{
    SDL_Event start{};
    start.type = SDL_CONTROLLERBUTTONDOWN;
    start.cbutton.button = SDL_CONTROLLER_BUTTON_START;
    const SDL_Event escape = pauseMenuTestKey(SDL_SCANCODE_ESCAPE);
    const SDL_Event help = pauseMenuTestKey(SDL_SCANCODE_F1);
    const SDL_Event jump = pauseMenuTestKey(SDL_SCANCODE_SPACE);

    // The steps build on each other: play, Esc to Menu, Settings opened directly, start back to
    // Menu, start back to play, F1 to Controls, F1 back to play. The return value tells whether
    // the menu took the event, so the same jump key gives false here and true once paused.
    EXPECT_FALSE(menu.handleSdlEvent(jump)) << "play keeps its keys";
    EXPECT_TRUE(menu.handleSdlEvent(escape));
    EXPECT_EQ(menu.page(), PauseMenu::Page::Menu);
    EXPECT_TRUE(world.scene.paused());
    EXPECT_TRUE(menu.handleSdlEvent(jump)) << "the game hears nothing while paused";
    menu.open(PauseMenu::Page::Settings);
    menu.handleSdlEvent(start);
    EXPECT_EQ(menu.page(), PauseMenu::Page::Menu) << "back one page";
    menu.handleSdlEvent(start);
    EXPECT_FALSE(world.scene.paused());
    menu.handleSdlEvent(help);
    EXPECT_EQ(menu.page(), PauseMenu::Page::Controls);
    EXPECT_TRUE(world.scene.paused());
    menu.handleSdlEvent(help);
    EXPECT_FALSE(world.scene.paused());
}

TEST_F(PauseMenuTest, DraggingAControlInTheEditorMovesAndSavesIt)
{
    menu.open(PauseMenu::Page::TouchLayout);
    world.frames(2);
    const Vec2 from = jumpCentre();
    const Vec2 to = from - Vec2(300.0f, 200.0f);
    world.press(from);
    // Moves in four steps of 75 by 50, with a frame after each, so the editor sees a drag and not
    // a single leap. The press lands on the control's centre, so the centre should end up where
    // the pointer is released.
    for (int step = 1; step <= 4; ++step) {
        world.ui.pointerMove(PointerRouter::kMouse, from + (to - from) * (step / 4.0f));
        world.frame();
    }
    world.release(to);
    world.frames(2);

    ASSERT_TRUE(shell->settings().touchLayout.contains("jumpBtn"));
    const TouchPlacement placed = shell->settings().touchLayout.at("jumpBtn");
    // Placements are stored as fractions of the display, so they are multiplied by its size before
    // being compared in pixels.
    EXPECT_NEAR(placed.center.x * world.ui.displaySize().x, to.x, 1.0f);
    EXPECT_NEAR(placed.center.y * world.ui.displaySize().y, to.y, 1.0f);
    // The stored setting alone is not enough: the zone that takes touches must have moved as well.
    const auto zone = std::find_if(world.ui.shownTouchZones().begin(), world.ui.shownTouchZones().end(),
                                   [](const TouchZone& z) { return z.name == "jumpBtn"; });
    ASSERT_NE(zone, world.ui.shownTouchZones().end());
    EXPECT_NEAR(zone->rect.center().x, to.x, 1.0f);

    ASSERT_TRUE(shell->save());
    // Loaded through a new SettingsFile so that the comparison is with what is on disk.
    EXPECT_EQ(SettingsFile(dir.file(SettingsFile::kFileName)).load().settings.touchLayout, shell->settings().touchLayout);
}

} // namespace
} // namespace torvel
