// A pad plugged in while the game runs: SDL announces it, the keyboard and
// gamepad source opens it through SDL's controller mappings, and its buttons
// press the controls at once. Driven by an SDL virtual pad, so no hardware is
// needed.
#include "platform/input/InputService.h"
#include "platform/input/KeyboardGamepadSource.h"
#include "platform/input/KeymapReader.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

class GamepadHotPlug : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override
    {
        if (m_device >= 0)
            SDL_JoystickDetachVirtual(m_device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // A pad with every game-controller button and axis, as SDL's own virtual one.
    SDL_Joystick* plugIn()
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        m_device = SDL_JoystickAttachVirtualEx(&desc);
        return m_device < 0 ? nullptr : SDL_JoystickOpen(m_device);
    }

    // The window's event pump, as the app runs it each frame.
    void pump()
    {
        SDL_GameControllerUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            keys->handleSdlEvent(event);
        service.latch(InputTime{0.0, 0.02f});
    }

    InputService service;
    std::shared_ptr<KeyboardGamepadSource> keys = service.addSource(std::make_shared<KeyboardGamepadSource>(
        KeymapReader::fromFile(TORVEL_SOURCE_DATA_DIR "/input/keymap.json")));
    int m_device = -1;
};

TEST_F(GamepadHotPlug, APadPluggedInDuringPlayPressesControlsAtOnce)
{
    pump();
    SDL_Joystick* pad = plugIn();
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    ASSERT_TRUE(SDL_IsGameController(m_device)) << "SDL's mappings know the pad";
    pump();

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    EXPECT_TRUE(service.frame().button("jumpBtn").down);
    EXPECT_EQ(keys->lastDevice(), KeyboardGamepadSource::Device::Gamepad);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    pump();
    EXPECT_TRUE(service.frame().button("jumpBtn").up);
    SDL_JoystickClose(pad);
}

} // namespace
} // namespace torvel
