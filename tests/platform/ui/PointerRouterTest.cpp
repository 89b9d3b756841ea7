// Pointers go to the UI where it claimed the screen, else to the touch controls
// when they take them, else to the UI mouse; touches on the controls may come
// several at once while one pointer drives the UI.
#include "platform/ui/PointerRouter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

namespace torvel {
namespace {

// Takes pointers inside its one zone, the right half of the screen.
class FakeSurface : public TouchSurface {
public:
    PixelRect zone{Vec2(640, 0), Vec2(1280, 720)};
    std::vector<std::string> events;

    void setZones(std::vector<TouchZone>) override {}
    bool pointerDown(int id, const Vec2& p) override
    {
        if (!zone.contains(p))
            return false;
        events.push_back("down " + std::to_string(id));
        return true;
    }
    void pointerMove(int id, const Vec2&) override { events.push_back("move " + std::to_string(id)); }
    void pointerUp(int id, const Vec2&) override { events.push_back("up " + std::to_string(id)); }
    bool isHeld(const std::string&) const override { return false; }
    Vec2 axis(const std::string&) const override { return Vec2(0.0f); }
};

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Routing : public ::testing::Test {
protected:
    void SetUp() override
    {
        router.setSurface(surface);
        router.setClaims({PixelRect{Vec2(1000, 20), Vec2(1100, 80)}});  // a menu button over the touchpad
    }
    std::shared_ptr<FakeSurface> surface = std::make_shared<FakeSurface>();
    PointerRouter router;
};

TEST_F(Routing, ClaimedRectangleBeatsTheTouchZoneUnderIt)
{
    router.down(1, Vec2(1050, 50));
    EXPECT_TRUE(router.ownsUiMouse(1));
    EXPECT_THAT(surface->events, IsEmpty());
}

TEST_F(Routing, TouchZoneTakesItsPointersAndTheirMoves)
{
    router.down(1, Vec2(900, 400));
    router.move(1, Vec2(910, 390));
    router.up(1, Vec2(910, 390));
    EXPECT_FALSE(router.ownsUiMouse(1));
    EXPECT_THAT(surface->events, ElementsAre("down 1", "move 1", "up 1"));
    EXPECT_FALSE(router.takeFrameMouse().down);
}

TEST_F(Routing, SecondTouchWhileTheUiIsHeldGoesToTheControlsOrNowhere)
{
    router.down(1, Vec2(100, 100));  // unclaimed, no zone: the UI mouse
    router.down(2, Vec2(900, 400));  // the touchpad
    router.down(3, Vec2(200, 200));  // neither can take it
    router.move(3, Vec2(300, 300));
    EXPECT_TRUE(router.ownsUiMouse(1));
    EXPECT_THAT(surface->events, ElementsAre("down 2"));
    EXPECT_EQ(router.takeFrameMouse().position, Vec2(100, 100)) << "an ignored pointer does not move the UI mouse";
}

TEST_F(Routing, ReleaseInTheSameFrameIsSeenAfterThePress)
{
    router.down(0, Vec2(100, 100));
    router.up(0, Vec2(100, 100));
    EXPECT_TRUE(router.takeFrameMouse().down);
    EXPECT_FALSE(router.takeFrameMouse().down);
}

TEST_F(Routing, LiftedFingerStopsHovering)
{
    router.down(5, Vec2(100, 100));
    router.takeFrameMouse();
    router.up(5, Vec2(100, 100));
    EXPECT_EQ(router.takeFrameMouse().position, Vec2(100, 100)) << "the release happens where the finger was";
    const PixelRect screen{Vec2(0), Vec2(1280, 720)};
    EXPECT_FALSE(screen.contains(router.takeFrameMouse().position));
}

} // namespace
} // namespace torvel
