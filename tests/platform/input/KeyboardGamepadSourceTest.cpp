/*
 * Feeds hand-built SDL events to the keyboard and gamepad source and checks the controls that come
 * out. The source turns events into held buttons, stick positions and drags by a small keymap, and
 * the service latches them into a frame when the test asks for one. No window or real device is
 * involved. Events sent between two latches belong to the same frame, so the order of events and
 * latches is what the cases are about.
 */
#include "platform/input/KeyboardGamepadSource.h"

#include "ManualInputSource.h"
#include "platform/input/InputService.h"
#include "platform/input/KeymapReader.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

// Round numbers keep the expected results easy to work out: half a unit per pixel of drag, and 10
// units a second at full stick.
const char* kKeymap = R"({
  "joystick": { "keys": { "up": ["W"], "down": ["S"], "left": ["A"], "right": ["D"] },
                "gamepadStick": "left", "deadZone": 0.2 },
  "touchpad": { "mouseDrag": "right", "pixelScale": 0.5, "gamepadStick": "right", "stickSpeed": 10 },
  "buttons": { "jumpBtn": { "keys": ["Space"], "gamepad": ["a"] },
               "guardBtn": { "keys": ["L"], "gamepad": ["lefttrigger"] } }
})";

// Only the scancode names the key and sym stays zero, so the source has to go by physical keys.
SDL_Event key(Uint32 type, SDL_Scancode code, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat;
    return e;
}

// SDL stick values run from -32768 to 32767, with up negative on the vertical axes; triggers start
// at 0.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value)
{
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

// buttons is SDL's mask of held buttons, not a button number, and dy grows downward.
SDL_Event mouseMotion(int dx, int dy, Uint32 buttons)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    e.motion.state = buttons;
    return e;
}

class KeyboardGamepadSourceTest : public ::testing::Test {
protected:
    // Declared before source, whose initializer already uses it.
    InputService service;
    std::shared_ptr<KeyboardGamepadSource> source =
        service.addSource(std::make_shared<KeyboardGamepadSource>(KeymapReader::fromText(kKeymap, "test")));

    // dt matters to stick-driven touchpad movement, which is a speed. Read the returned frame
    // before latching again.
    const InputFrame& latch(float dt = 0.1f) { service.latch(InputTime{0.0, dt}); return service.frame(); }
};

TEST_F(KeyboardGamepadSourceTest, ATapBetweenFramesIsStillOneFrameOfDown)
{
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    source->handleSdlEvent(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_TRUE(latch().button("jumpBtn").down);
    EXPECT_TRUE(latch().button("jumpBtn").up);
}

TEST_F(KeyboardGamepadSourceTest, KeyRepeatsAndASecondBindingAddNoPress)
{
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    latch();
    // The pad button goes down before the key comes up, so jump passes from one holder to the
    // other without a gap. Were the key released first, the button would show an extra release and
    // press.
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE, 1));
    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    source->handleSdlEvent(pad);
    source->handleSdlEvent(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    EXPECT_EQ(latch().button("jumpBtn"), (ButtonLatch{false, true, false})) << "the pad still holds it";
}

TEST_F(KeyboardGamepadSourceTest, LosingFocusReleasesHeldKeys)
{
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_L));
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    latch();
    // No key-up events follow, as a window without focus may not receive them. The source has to
    // let go by itself, or guard and the joystick would stay stuck.
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    source->handleSdlEvent(focus);
    EXPECT_TRUE(latch().button("guardBtn").up);
    EXPECT_EQ(service.frame().axis("Joystick"), Vec2(0.0f));
}

TEST_F(KeyboardGamepadSourceTest, DiagonalKeysGiveAUnitJoystick)
{
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_W));
    source->handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_A));
    const Vec2 v = latch().axis("Joystick");
    EXPECT_NEAR(v.x, -0.7071f, 1e-4f);
    EXPECT_NEAR(v.y, 0.7071f, 1e-4f);
}

TEST_F(KeyboardGamepadSourceTest, SticksAndTriggerMapWithDeadZoneAndForwardUp)
{
    // 3000 of 32767 is about 0.09, below the dead zone of 0.2, and 30000 is about 0.92, far enough
    // to press the trigger's button. The full push has to land on exactly 1.
    source->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768));  // pushed away from the player
    source->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 3000));   // inside the dead zone
    source->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000));
    const InputFrame& frame = latch();
    EXPECT_EQ(frame.axis("Joystick"), Vec2(0.0f, 1.0f));
    EXPECT_EQ(frame.axis("Touchpad"), Vec2(0.0f));
    EXPECT_TRUE(frame.button("guardBtn").down);

    source->handleSdlEvent(padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    EXPECT_NEAR(latch(0.1f).axis("Touchpad").x, 1.0f, 1e-5f) << "10 units a second for 0.1 s";
}

TEST_F(KeyboardGamepadSourceTest, OnlyADragWithTheMappedButtonMovesTheTouchpadUpPositive)
{
    // The first motion has no button held and is dropped. The other two add up to (6, -6), which
    // the scale of 0.5 and the flipped vertical turn into (3, 3).
    source->handleSdlEvent(mouseMotion(10, 10, 0));
    source->handleSdlEvent(mouseMotion(4, -6, SDL_BUTTON_RMASK));
    source->handleSdlEvent(mouseMotion(2, 0, SDL_BUTTON_RMASK));
    EXPECT_EQ(latch().axis("Touchpad"), Vec2(3.0f, 3.0f));
    EXPECT_EQ(latch().axis("Touchpad"), Vec2(0.0f)) << "a drag counts for one frame";
}

// A prompt names the key or pad button of the device the player touched last.
TEST_F(KeyboardGamepadSourceTest, HintsNameTheBindingOfTheDeviceUsedLast)
{
    SDL_Event padButton{};
    padButton.type = SDL_CONTROLLERBUTTONDOWN;
    padButton.cbutton.button = SDL_CONTROLLER_BUTTON_B;
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    struct Case {
        const char* used;
        SDL_Event event;
        const char* jump;
        const char* guard;
    };
    // The rows share one source and build on each other, so their order matters. The resting
    // stick, about 0.06 and inside the dead zone, leaves the finger as the last device and the
    // hints empty. X and pad button B are bound to nothing here, yet the hints still follow their
    // device.
    const Case cases[] = {
        {"a key", key(SDL_KEYDOWN, SDL_SCANCODE_X), "Space", "L"},
        {"a pad button", padButton, "A", "LT"},
        {"a finger", finger, "", ""},
        {"a resting stick", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 2000), "", ""},
        {"a pushed stick", padAxis(SDL_CONTROLLER_AXIS_LEFTX, 30000), "A", "LT"},
    };
    EXPECT_EQ(source->hintFor("jumpBtn"), "Space") << "before anything is touched";
    for (const Case& c : cases) {
        source->handleSdlEvent(c.event);
        EXPECT_EQ(source->hintFor("jumpBtn"), c.jump) << c.used;
        EXPECT_EQ(source->hintFor("guardBtn"), c.guard) << c.used;
    }
    EXPECT_EQ(source->hintFor("talkBtn"), "") << "an unbound button";
}

} // namespace
} // namespace torvel
