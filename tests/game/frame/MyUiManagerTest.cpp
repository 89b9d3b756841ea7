/*
 * Drives the panel manager by direct calls and by messages that name a method, then reads back
 * which panels are active. A shared fixture builds the scene, hands over the panel references and
 * runs one frame, so its tests begin from the state the manager has set up. The last test leaves
 * the references empty instead.
 */
#include "game/frame/MyUiManager.h"

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// The world comes first because the members below are initialized from it in order of declaration.
struct Panels {
    test::TestWorld w;
    SceneObject& debug = w.scene.createObject("PanelDebug");
    SceneObject& walk = w.scene.createObject("PanelWalk");
    SceneObject& vehicle = w.scene.createObject("PanelVehicle");
    MyUiManager& ui = w.scene.createObject("UiManager").addComponent<MyUiManager>();

    Panels()
    {
        // Turned off by hand, the opposite of the expected start, so the manager has to turn it
        // on.
        walk.setActive(false);
        ui.panelDebug = debug.ref();
        ui.panelWalk = walk.ref();
        ui.panelVehicle = vehicle.ref();
        w.frame();
    }
    std::array<bool, 3> shown() const { return {debug.activeSelf(), walk.activeSelf(), vehicle.activeSelf()}; }
};

TEST(MyUiManager, StartsOnFootWithTheDebugMenuHidden)
{
    Panels p;
    EXPECT_EQ(p.shown(), (std::array<bool, 3>{false, true, false}));
}

TEST(MyUiManager, SwitchesBetweenWalkingAndDrivingButtons)
{
    Panels p;
    p.ui.ShowPanelVehicleMode();
    EXPECT_EQ(p.shown(), (std::array<bool, 3>{false, false, true}));
    p.ui.ShowPanelWalkMode();
    EXPECT_EQ(p.shown(), (std::array<bool, 3>{false, true, false}));
}

TEST(MyUiManager, ButtonsReachTheDebugMenuByName)
{
    Panels p;
    p.ui.object().sendMessage("ToggleDebugMenu");
    EXPECT_TRUE(p.debug.activeSelf());
    p.ui.object().sendMessage("ToggleDebugMenu");
    EXPECT_FALSE(p.debug.activeSelf());
    p.ui.object().sendMessage("ShowDebugMenu");
    // The second call tells showing from toggling, which would hide the menu here.
    p.ui.object().sendMessage("ShowDebugMenu");
    EXPECT_TRUE(p.debug.activeSelf());
    p.ui.object().sendMessage("HideDebugMenu");
    EXPECT_FALSE(p.debug.activeSelf());
    EXPECT_EQ(p.shown(), (std::array<bool, 3>{false, true, false})) << "the mode panels are left alone";
}

TEST(MyUiManager, MissingPanelsAreSkipped)
{
    test::TestWorld w;
    MyUiManager& ui = w.scene.createObject("UiManager").addComponent<MyUiManager>();
    w.frame();
    // With no panel assigned, the test passes if both calls simply return.
    ui.ShowPanelVehicleMode();
    ui.ToggleDebugMenu();
}

} // namespace
} // namespace torvel
