// The player's rebinds over the shipped keymap: a rebound key drives its new
// control through the keyboard source and no longer the old one, conflicts
// are the shares the player made (not those the shipped keymap means), and
// the camera settings reach the touchpad.
#include "platform/desktop/PlayerKeymap.h"

#include "platform/input/InputService.h"
#include "platform/input/KeyboardGamepadSource.h"
#include "platform/input/KeymapError.h"
#include "platform/input/TouchControlNames.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

PlayerKeymap shippedPlayerKeymap() { return PlayerKeymap::fromFile(TORVEL_SOURCE_DATA_DIR "/input/keymap.json"); }

SDL_Event playerKeymapKey(Uint32 type, const char* name)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = SDL_GetScancodeFromName(name);
    return e;
}

TEST(PlayerKeymap, ARebindMovesWhatAKeyDoes)
{
    UserSettings settings;
    settings.rebinds["punchBtn"] = ButtonRebind{{"H"}, {"x"}};
    InputService service;
    auto keys = service.addSource(std::make_shared<KeyboardGamepadSource>(shippedPlayerKeymap().build(settings)));

    keys->handleSdlEvent(playerKeymapKey(SDL_KEYDOWN, "J"));
    service.latch(InputTime{0.0, 0.1f});
    EXPECT_FALSE(service.frame().button("punchBtn").held);
    keys->handleSdlEvent(playerKeymapKey(SDL_KEYUP, "J"));
    keys->handleSdlEvent(playerKeymapKey(SDL_KEYDOWN, "H"));
    service.latch(InputTime{0.1, 0.1f});
    EXPECT_TRUE(service.frame().button("punchBtn").down);
    // Controls the player left alone keep the shipped keys.
    keys->handleSdlEvent(playerKeymapKey(SDL_KEYDOWN, "K"));
    service.latch(InputTime{0.2, 0.1f});
    EXPECT_TRUE(service.frame().button("kickBtn").down);
}

TEST(PlayerKeymap, ConflictsAreTheSharesThePlayerMade)
{
    const PlayerKeymap keymap = shippedPlayerKeymap();
    UserSettings settings;
    EXPECT_TRUE(keymap.conflicts(settings).empty());  // Space for jump and brake is meant

    settings.rebinds["kickBtn"] = ButtonRebind{{"J"}, {"b"}};
    EXPECT_EQ(keymap.conflicts(settings), (std::vector<BindingConflict>{{"J", "kickBtn", "punchBtn"}}));
}

TEST(PlayerKeymap, TheStickDirectionsTakeReboundKeys)
{
    UserSettings settings;
    settings.rebinds["moveUp"] = ButtonRebind{{"I"}, {}};
    const PlayerKeymap keymap = shippedPlayerKeymap();
    InputService service;
    auto keys = service.addSource(std::make_shared<KeyboardGamepadSource>(keymap.build(settings)));
    keys->handleSdlEvent(playerKeymapKey(SDL_KEYDOWN, "I"));
    service.latch(InputTime{0.0, 0.1f});
    EXPECT_GT(service.frame().axis(touch::kJoystick).y, 0.5f);
    // I also swings a held prop: a share the player made.
    EXPECT_EQ(keymap.conflicts(settings), (std::vector<BindingConflict>{{"I", "fireBtnV", "moveUp"}}));
}

TEST(PlayerKeymap, AnUnknownKeyInARebindIsRefused)
{
    UserSettings settings;
    settings.rebinds["jumpBtn"] = ButtonRebind{{"NoSuchKey"}, {}};
    EXPECT_THROW(shippedPlayerKeymap().build(settings), KeymapError);
}

TEST(PlayerKeymap, CameraSettingsScaleAndTurnTheTouchpad)
{
    UserSettings settings;
    settings.cameraSensitivity = 2.0f;
    settings.invertCamera = true;
    const Keymap shipped = shippedPlayerKeymap().build(UserSettings{});
    InputService service;
    auto keys = service.addSource(std::make_shared<KeyboardGamepadSource>(shippedPlayerKeymap().build(settings)));
    SDL_Event drag{};
    drag.type = SDL_MOUSEMOTION;
    drag.motion.xrel = 10;
    drag.motion.yrel = 10;
    drag.motion.state = SDL_BUTTON(shipped.touchpadMouseButton);
    keys->handleSdlEvent(drag);
    service.latch(InputTime{0.0, 0.1f});
    const Vec2 moved = service.frame().axis(touch::kTouchpad);
    EXPECT_FLOAT_EQ(moved.x, 10.0f * shipped.touchpadPerPixel * 2.0f);
    EXPECT_FLOAT_EQ(moved.y, 10.0f * shipped.touchpadPerPixel * 2.0f);  // screen-down drag, turned upward
}

} // namespace
} // namespace torvel
