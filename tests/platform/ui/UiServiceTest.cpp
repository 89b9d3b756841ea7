// The UI service itself: immediate-mode drawing from drawGui hooks takes the
// same pointer as the retained widgets, a hook that leaves an ImGui window open
// costs a warning and not the program, and the Japanese font carries the
// glyphs of the game's own texts.
#include "platform/core/Log.h"
#include "platform/ui/UiService.h"
#include "platform/ui/UiTestWorld.h"

#include <SDL.h>
#include <imgui.h>

#include <chrono>
#include <gtest/gtest.h>

namespace torvel {
namespace {

// Feeds the UI service from its edges: a component that draws ImGui directly, raw SDL events and
// font options. The component counts its button presses and can leave a window open, so tests read
// the count after clicks or the log after frames. The font test builds a service of its own and
// asks it for glyphs.
class ImmediateButton : public Component {
public:
    int clicks = 0;
    bool leaveWindowOpen = false;

protected:
    void drawGui() override
    {
        // A fixed screen position puts the button at (500, 300) to (620, 340), so the tests can
        // aim at its centre (560, 320).
        ImGui::SetCursorScreenPos(ImVec2(500, 300));
        if (ImGui::Button("Spawn +", ImVec2(120, 40)))
            ++clicks;
        // ImGui wants an End for each Begin. Leaving it out here is the mistake that the service
        // has to make up for.
        if (leaveWindowOpen)
            ImGui::Begin("Debug tools");
    }
};

const auto kImmediateButtonType = ComponentType<ImmediateButton>("ImmediateButton");

TEST(UiServiceGui, DrawGuiButtonsAreClickedLikeAnyOther)
{
    test::UiTestWorld world;
    auto& gui = world.scene.createObject("Debug").addComponent<ImmediateButton>();
    world.click(Vec2(560, 320));
    // A click well away from the button, to show that the count follows the position.
    world.click(Vec2(100, 100));
    EXPECT_EQ(gui.clicks, 1);
}

SDL_Event fingerEvent(Uint32 type, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 42;
    // SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of a
    // mouse event.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event touchAsMouse(Uint32 type, int x, int y)
{
    SDL_Event e{};
    e.type = type;
    // SDL marks the mouse events it makes up from touches with this id, which is how the service
    // can tell them from a real mouse.
    e.button.which = SDL_TOUCH_MOUSEID;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(UiServiceGui, FingerTapAtNormalisedCoordinatesClicksOnce)
{
    test::UiTestWorld world;
    auto& gui = world.scene.createObject("Debug").addComponent<ImmediateButton>();
    world.frame();
    // The button's centre, as fractions of the 1280 x 720 display.
    const float x = 560.0f / 1280.0f;
    const float y = 320.0f / 720.0f;
    world.ui.handleSdlEvent(fingerEvent(SDL_FINGERDOWN, x, y));
    // One tap arrives twice, as a finger and as a mouse. If the service took both, the tap would
    // be handled as two pointers.
    world.ui.handleSdlEvent(touchAsMouse(SDL_MOUSEBUTTONDOWN, 560, 320));
    world.frame();
    world.ui.handleSdlEvent(fingerEvent(SDL_FINGERUP, x, y));
    world.ui.handleSdlEvent(touchAsMouse(SDL_MOUSEBUTTONUP, 560, 320));
    world.frames(2);
    EXPECT_EQ(gui.clicks, 1);
}

TEST(UiServiceGui, WindowLeftOpenByAHookIsClosedWithAWarning)
{
    std::vector<std::string> warnings;
    auto previous = Log::setSink([&](LogLevel level, std::string_view message, std::string_view) {
        if (level == LogLevel::Warning)
            warnings.emplace_back(message);
    });
    test::UiTestWorld world;
    world.scene.createObject("Debug").addComponent<ImmediateButton>().leaveWindowOpen = true;
    world.frames(2);
    // The old sink goes back before the checks, because the lambda refers to the local list and
    // must not be called after this test returns.
    Log::setSink(previous);
    // The hook leaves its window open in both frames, and each frame has to warn once.
    EXPECT_EQ(warnings.size(), 2u);
}

TEST(UiServiceFonts, JapaneseFontCarriesTheGamesTexts)
{
    UiService::Options options;
    options.japaneseFont = true;
    options.extraGlyphs = "[広告を見て解除]";
    const auto begun = std::chrono::steady_clock::now();
    UiService ui(options);
    const auto took = std::chrono::steady_clock::now() - begun;
    // Whether a Japanese font is found depends on the machine, so its absence skips the test
    // rather than failing it.
    if (!ui.hasJapaneseGlyphs())
        GTEST_SKIP() << "no font with Japanese glyphs on this machine";
    // 広 and 解 occur in the extra text, while 倒 and 電 do not and must come from the service's own
    // choice of glyphs. The A checks that Latin letters are still there.
    for (char32_t c : {U'広', U'解', U'倒', U'電', U'ン', U'こ', U'！', U'A'})
        EXPECT_TRUE(ui.hasGlyph(c)) << static_cast<unsigned>(c);
    EXPECT_LT(std::chrono::duration<double>(took).count(), 10.0) << "the atlas is built at start-up";
}

} // namespace
} // namespace torvel
