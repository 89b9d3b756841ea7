// A click on a button calls its bound operation exactly once, through ImGui's
// own pointer handling; presses that a player would not call a click do not.
#include "platform/ui/UiButton.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiTestWorld.h"

#include <gtest/gtest.h>

#include <ostream>

namespace torvel {
namespace {

// Plays clicks and near-clicks on one button in a panel and counts the calls that reach a recorder
// object. The fixture binds the button to the recorder by object reference and operation name, and
// a listener can be added as a second way out. Presses and releases go into the UI service and are
// acted on when frames run, so counts are checked after those frames.
const Vec2 kInside{150.0f, 120.0f};
// The button covers (100, 100) to (300, 160). This point misses it but still lies on the panel.
const Vec2 kOutside{600.0f, 500.0f};

class UiButtons : public ::testing::Test {
protected:
    test::UiTestWorld world;
    SceneObject& managerObject = world.scene.createObject("Manager");
    test::UiCallRecorder& manager = managerObject.addComponent<test::UiCallRecorder>();
    SceneObject& panel = world.widgetObject("PanelWalk", world.canvasObject, Vec2(0.0f), Vec2(1280.0f, 720.0f));
    SceneObject& buttonObject = world.widgetObject("getInBtn", panel, Vec2(100.0f, 100.0f), Vec2(200.0f, 60.0f));
    // Has to come last, as makeButton() uses the panel, the button object and the manager declared
    // above it.
    UiButton& button = makeButton();

    UiButton& makeButton()
    {
        panel.addComponent<UiPanel>();
        UiButton& b = buttonObject.addComponent<UiButton>();
        b.target = managerObject.ref();
        b.operation = "Pressed";
        return b;
    }
};

TEST_F(UiButtons, ClickCallsTheOperationOnceAndTheListeners)
{
    int listened = 0;
    button.onClick().addListener([&] { ++listened; });
    world.click(kInside);
    // Extra frames without input would show a click that repeats itself.
    world.frames(3);
    EXPECT_EQ(manager.count("Pressed"), 1);
    EXPECT_EQ(listened, 1);
}

TEST_F(UiButtons, TapWithinOneFrameStillClicks)
{
    world.frame();
    world.ui.pointerDown(PointerRouter::kMouse, kInside);
    world.ui.pointerUp(PointerRouter::kMouse, kInside);
    // Press and release arrive before the same frame. The router holds the release back until the
    // frame after the press, so it takes two frames for the click to complete.
    world.frames(2);
    EXPECT_EQ(manager.count("Pressed"), 1);
}

struct MissCase {
    const char* name;
    Vec2 pressAt;
    Vec2 releaseAt;
    bool panelShown;
    bool interactable;
};

void PrintTo(const MissCase& c, std::ostream* out)
{
    *out << c.name;
}

// UiButtons is already a GoogleTest fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class UiButtonMisses : public UiButtons, public ::testing::WithParamInterface<MissCase> {};

TEST_P(UiButtonMisses, NoClick)
{
    const MissCase& c = GetParam();
    panel.setActive(c.panelShown);
    button.interactable = c.interactable;
    world.press(c.pressAt);
    world.release(c.releaseAt);
    world.frames(2);
    EXPECT_EQ(manager.count("Pressed"), 0);
}

// Each case departs from a proper click in a single respect, so a failure points at the one
// condition that was not honoured.
INSTANTIATE_TEST_SUITE_P(Cases, UiButtonMisses,
                         ::testing::Values(MissCase{"ReleasedOutside", kInside, kOutside, true, true},
                                           MissCase{"PressedOutside", kOutside, kInside, true, true},
                                           MissCase{"PanelHidden", kInside, kInside, false, true},
                                           MissCase{"NotInteractable", kInside, kInside, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiButtons, ClickThatHidesItsOwnPanelIsSafeAndCountsOnce)
{
    // The panel is hidden while the button's click event is still running. The second click then
    // finds nothing at that spot, so the count stays at 1.
    button.onClick().addListener([&] { panel.setActive(false); });
    world.click(kInside);
    world.click(kInside);
    EXPECT_EQ(manager.count("Pressed"), 1);
}

} // namespace
} // namespace torvel
