// The key hints of the information lines follow the language and the device:
// the key or pad button at a keyboard or pad, the action's name (English) or
// the on-screen button's label (Japanese) without one.
#include "game/frame/PressPrompt.h"

#include "platform/core/Language.h"
#include "platform/input/InputService.h"
#include "platform/input/KeyboardGamepadSource.h"
#include "platform/input/KeymapReader.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

const char* kPromptKeymap = R"({
  "joystick": { "keys": { "up": ["W"], "down": ["S"], "left": ["A"], "right": ["D"] } },
  "buttons": { "pickupPropBtn": { "keys": ["E"], "gamepad": ["y"] } }
})";

struct PromptCase {
    SystemLanguage language;
    Uint32 usedLast;  // an SDL event type, or 0 for a run without a keyboard
    const char* prompt;
};

TEST(PressPrompt, NamesTheKeyOfTheDeviceInUseInTheGamesLanguage)
{
    const PromptCase cases[] = {
        {SystemLanguage::English, 0, "<Press PickUp>"},
        {SystemLanguage::Japanese, 0, "<「拾う」を押す>"},
        {SystemLanguage::English, SDL_KEYDOWN, "<Press E>"},
        {SystemLanguage::Japanese, SDL_KEYDOWN, "<Eを押す>"},
        {SystemLanguage::English, SDL_CONTROLLERBUTTONDOWN, "<Press Y>"},
        {SystemLanguage::English, SDL_FINGERDOWN, "<Press PickUp>"},
    };
    for (const PromptCase& c : cases) {
        test::TestWorld world;
        auto& input = world.scene.addService<InputService>();
        if (c.usedLast != 0) {
            auto keys = input.addSource(std::make_shared<KeyboardGamepadSource>(KeymapReader::fromText(kPromptKeymap, "test")));
            SDL_Event used{};
            used.type = c.usedLast;
            keys->handleSdlEvent(used);
        }
        world.frame();
        Language::set(c.language);
        EXPECT_EQ(PressPrompt::Of("PickUp"), c.prompt) << c.usedLast;
    }
    Language::resetToEnvironment();
}

} // namespace
} // namespace torvel
