// The HUD's touch controls as the player meets them: every button the game
// reads is laid out on a landscape phone screen without overlapping its
// neighbours, a finger on a drawn button holds it in TouchControls, a hidden
// panel takes its buttons out of reach and lets go of a held one, and the
// stick follows the finger.
#include "platform/input/InputService.h"
#include "platform/input/TouchControlNames.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/OnScreenSurface.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchJoystick.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTestWorld.h"

#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

// Loads the touch layout from the source data into a test world and plays fingers on it, reading
// the outcome through TouchControls as the game would. A press goes into the UI service, which
// passes it to the on-screen surface, and the surface shares one source object with the input
// service. Rectangles and button states are read after a frame has run, so tests step the world
// between a change and the check on it.
class HudTouch : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneLoader loader(TORVEL_SOURCE_DATA_DIR);
        loader.loadInto(world.scene, readJsonFile(std::filesystem::path(TORVEL_SOURCE_DATA_DIR) / "ui/touch-layout.json"),
                        "ui/touch-layout.json");
        world.canvasObject.setActive(false);  // the fixture's own canvas is not the HUD
        input.addSource(source);
        // The surface gets the same source that the input service has just been given. With two
        // separate sources, touches would be recorded in one and looked up in the other.
        world.ui.setTouchSurface(std::make_shared<OnScreenSurface>(source));
        // One frame up front lays the widgets out, so that centreOf() has rectangles to read
        // before a test presses anything.
        world.frame();
    }

    // The path must name an object that has a UiRect. Hidden objects are found as well, which the
    // tests use to press where a hidden button was.
    Vec2 centreOf(const std::string& path)
    {
        return world.scene.findPath(path)->getComponent<UiRect>()->screenRect().center();
    }

    std::map<std::string, PixelRect> shownButtons()
    {
        // Keyed by button name, so two shown buttons of the same name would count as one, the
        // later replacing the earlier.
        std::map<std::string, PixelRect> shown;
        for (TouchButton* b : world.scene.findObjectsOfType<TouchButton>())
            shown[b->buttonName] = b->object().getComponent<UiRect>()->screenRect();
        return shown;
    }

    test::UiTestWorld world;
    // Initialised from world, so it has to be declared after it.
    InputService& input = world.scene.addService<InputService>();
    std::shared_ptr<OnScreenSource> source = std::make_shared<OnScreenSource>(OnScreenLayout{});
};

TEST_F(HudTouch, EveryButtonTheGameReadsIsLaidOutOnTheHud)
{
    std::set<std::string> laidOut;
    // Passing true takes in buttons under hidden panels too, since the layout does not show all
    // its panels at once.
    for (TouchButton* b : world.scene.findObjectsOfType<TouchButton>(true))
        laidOut.insert(b->buttonName);
    for (std::string_view name : touch::kButtons)
        EXPECT_TRUE(laidOut.contains(std::string(name))) << name;
}

TEST_F(HudTouch, ShownControlsFitThePhoneScreenAndDoNotOverlap)
{
    for (Vec2 display : {Vec2(1280, 720), Vec2(2340, 1080), Vec2(1600, 720)}) {
        world.ui.setDisplaySize(display);
        // The new display size reaches the widgets' rectangles with the next layout, so a frame
        // must run before they are read.
        world.frame();
        const auto shown = shownButtons();
        const PixelRect stick = world.scene.findPath("_HudCanvas/Joystick")->getComponent<UiRect>()->screenRect();
        for (auto a = shown.begin(); a != shown.end(); ++a) {
            EXPECT_TRUE(a->second.min.x >= 0 && a->second.min.y >= 0 && a->second.max.x <= display.x &&
                        a->second.max.y <= display.y)
                << a->first << " off a " << display.x << "x" << display.y << " screen";
            EXPECT_GT(a->second.min.x, stick.max.x) << a->first << " sits over the joystick";
            // Starting after a compares each pair once and no button with itself.
            for (auto b = std::next(a); b != shown.end(); ++b) {
                // Buttons are treated as circles as wide as their rectangles: two that are 120
                // pixels wide need centres at least 120 apart, while the corners of their
                // rectangles may still cross.
                const float gap = glm::distance(a->second.center(), b->second.center());
                EXPECT_GE(gap, (a->second.size().x + b->second.size().x) * 0.5f) << a->first << " and " << b->first;
            }
        }
    }
}

TEST_F(HudTouch, FingerOnADrawnButtonHoldsItUntilItsPanelHides)
{
    world.press(centreOf("_HudCanvas/PanelWalk/jumpBtn"), 7);
    world.frame();
    EXPECT_TRUE(TouchControls::GetButton("jumpBtn"));
    world.scene.findPath("_HudCanvas/PanelWalk")->setActive(false);
    world.frames(2);
    EXPECT_FALSE(TouchControls::GetButton("jumpBtn")) << "a hidden button lets go";
    // The first finger is lifted so that the press with id 8 is a fresh touch and not a second one
    // beside a finger still down.
    world.release(centreOf("_HudCanvas/PanelWalk/jumpBtn"), 7);
    world.press(centreOf("_HudCanvas/PanelWalk/jumpBtn"), 8);
    world.frame();
    EXPECT_FALSE(TouchControls::GetButton("jumpBtn")) << "and takes no new touch";
}

// A control the player moved is drawn and touched where it was put, at its
// new size, and no longer where the layout had it.
TEST_F(HudTouch, AMovedButtonIsTouchedWhereThePlayerPutIt)
{
    // Read before the button is moved, to have the old place for the press that must miss.
    const Vec2 laidOut = centreOf("_HudCanvas/PanelWalk/jumpBtn");
    const Vec2 display = world.ui.displaySize();
    // The placement gives the centre as fractions of the display and then a factor on the laid-out
    // size.
    world.ui.setTouchPlacements({{"jumpBtn", TouchPlacement{Vec2(0.5f, 0.25f), 2.0f}}});
    world.frame();
    const auto zone = std::find_if(world.ui.shownTouchZones().begin(), world.ui.shownTouchZones().end(),
                                   [](const TouchZone& z) { return z.name == "jumpBtn"; });
    ASSERT_NE(zone, world.ui.shownTouchZones().end());
    EXPECT_EQ(zone->rect.center(), Vec2(0.5f, 0.25f) * display);
    // The widget's own rectangle keeps its laid-out size. The placement changes the touch zone,
    // which is why the expected size is twice the widget's.
    EXPECT_EQ(zone->rect.size(), world.scene.findPath("_HudCanvas/PanelWalk/jumpBtn")->getComponent<UiRect>()->screenRect().size() * 2.0f);

    world.press(laidOut, 3);
    world.frame();
    EXPECT_FALSE(TouchControls::GetButton("jumpBtn")) << "the old place is empty";
    world.release(laidOut, 3);
    world.press(Vec2(0.5f, 0.25f) * display, 4);
    world.frame();
    EXPECT_TRUE(TouchControls::GetButton("jumpBtn"));
}

TEST_F(HudTouch, HiddenControlsAreNeitherDrawnNorTouched)
{
    world.ui.setTouchControlsShown(false);
    world.frame();
    EXPECT_TRUE(world.ui.shownTouchZones().empty());
    // The widget still has its rectangle while the controls are hidden, so this presses exactly
    // where the button would be.
    world.press(centreOf("_HudCanvas/PanelWalk/jumpBtn"), 5);
    world.frame();
    EXPECT_FALSE(TouchControls::GetButton("jumpBtn"));
}

TEST_F(HudTouch, StickFollowsTheFingerAndTheButtonsWorkBesideIt)
{
    const Vec2 centre = centreOf("_HudCanvas/Joystick");
    const float radius = world.scene.findPath("_HudCanvas/Joystick")->getComponent<UiRect>()->screenRect().size().x * 0.5f;
    world.press(centre, 3);
    // Screen y grows downwards, so up is negative here while the stick reports forward as
    // positive. Two radii would read as 2 without the clamp.
    world.ui.pointerMove(3, centre + Vec2(0.0f, -radius * 2.0f));  // far past the rim, upward
    // A second finger while the first still holds the stick: both must be tracked by their ids at
    // the same time.
    world.press(centreOf("_HudCanvas/PanelWalk/PanelFistMelee/punchBtn"), 4);
    world.frame();
    EXPECT_NEAR(TouchControls::GetAxis("Joystick").y, 1.0f, 1e-4f) << "forward, clamped to the unit circle";
    EXPECT_TRUE(TouchControls::GetButton("punchBtn"));
}

} // namespace
} // namespace torvel
