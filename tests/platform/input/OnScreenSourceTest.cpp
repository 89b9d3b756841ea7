/*
 * Checks how touches on the on-screen controls become buttons and axes. The hit tests ask a source
 * directly which control a point belongs to; the others send pointerDown, pointerMove and
 * pointerUp to a source registered with an InputService and read the frame that latch() returns.
 * Contacts are told apart by the id passed first, and a contact stays with the control it landed
 * on. Touch points are in pixels with y growing down the screen, while the axes have y up, so
 * expected values change sign in y.
 */
#include "platform/input/OnScreenSource.h"

#include "platform/input/InputService.h"
#include "platform/input/TouchControlNames.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace torvel {
namespace {

// Joystick at (100, 400) with radius 50; touchpad over the right half of an
// 800 x 500 screen; "jumpBtn" in its bottom right corner, "punchBtn" on top of
// part of it.
OnScreenLayout smallLayout()
{
    // The touchpad rect also covers both buttons, so a touch there tells whether buttons are asked
    // first. The ring between radius 50 and hit radius 80 takes hold of the stick although the
    // offset is already past full deflection.
    OnScreenLayout layout;
    layout.joystickCenter = Vec2(100.0f, 400.0f);
    layout.joystickRadius = 50.0f;
    layout.joystickHitRadius = 80.0f;
    layout.touchpad = ScreenRect{Vec2(400.0f, 0.0f), Vec2(800.0f, 500.0f)};
    layout.touchpadPerPixel = 0.5f;
    // Order matters: the later button lies on top. The two rects share the square from (760, 460)
    // to (780, 480), where a touch must go to punchBtn.
    layout.buttons = {OnScreenButton{"jumpBtn", ScreenRect{Vec2(700.0f, 400.0f), Vec2(780.0f, 480.0f)}, true},
                      OnScreenButton{"punchBtn", ScreenRect{Vec2(760.0f, 460.0f), Vec2(790.0f, 490.0f)}, true}};
    return layout;
}

class OnScreenSourceTest : public ::testing::Test {
protected:
    InputService service;
    // Declared after service because its initializer calls it; swapping the two members would use
    // the service before it is built.
    std::shared_ptr<OnScreenSource> screen = service.addSource(std::make_shared<OnScreenSource>(smallLayout()));

    // Each call moves on one frame, so a down or up must be read from the first latch after its
    // event. To look at a second value of the same frame, use service.frame() instead.
    const InputFrame& latch() { service.latch({}); return service.frame(); }
};

struct HitCase {
    Vec2 point;
    OnScreenSource::Target target;
    // Empty when the target is not a button; the test then demands that hitTest names none.
    const char* button;
};

class OnScreenHitTest : public ::testing::TestWithParam<HitCase> {};

TEST_P(OnScreenHitTest, FindsTopmostVisibleButtonThenJoystickThenTouchpad)
{
    const OnScreenSource screen(smallLayout());
    const HitCase& c = GetParam();
    const auto hit = screen.hitTest(c.point);
    EXPECT_EQ(hit.target, c.target) << c.point.x << "," << c.point.y;
    EXPECT_EQ(hit.button, c.button);
}

using T = OnScreenSource::Target;
// Distances from the stick's centre at (100, 400) decide two cases: x = 170 is 70 away, within 80,
// while x = 185 is 85 away and still left of the touchpad, which starts at x = 400.
INSTANTIATE_TEST_SUITE_P(Cases, OnScreenHitTest,
                         ::testing::Values(HitCase{Vec2(720, 420), T::Button, "jumpBtn"},
                                           HitCase{Vec2(770, 470), T::Button, "punchBtn"},  // overlap: the later one
                                           HitCase{Vec2(700, 400), T::Button, "jumpBtn"},   // the edge belongs to it
                                           HitCase{Vec2(170, 400), T::Joystick, ""},        // past the radius, inside the hit circle
                                           HitCase{Vec2(185, 400), T::None, ""},
                                           HitCase{Vec2(500, 100), T::Touchpad, ""},
                                           HitCase{Vec2(300, 100), T::None, ""}));

// The point lies inside the touchpad rect as well, so with the button hidden the search goes on to
// Touchpad and does not end at None.
TEST(OnScreenHitTest, HiddenButtonLetsTouchesThrough)
{
    OnScreenSource screen(smallLayout());
    screen.setButtonVisible("jumpBtn", false);
    EXPECT_EQ(screen.hitTest(Vec2(720, 420)).target, T::Touchpad);
}

struct DeflectionCase {
    Vec2 touch;
    Vec2 expected;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and a second Test base would be ambiguous.
class OnScreenDeflection : public OnScreenSourceTest, public ::testing::WithParamInterface<DeflectionCase> {};

// The contact lands on the centre, where deflection is zero, and so owns the stick before it
// moves. That is why touches far outside the hit circle, even over the touchpad, still steer it.
TEST_P(OnScreenDeflection, IsOffsetOverRadiusWithYUpClampedToTheUnitCircle)
{
    screen->pointerDown(1, Vec2(100, 400));
    screen->pointerMove(1, GetParam().touch);
    const Vec2 v = latch().axis(touch::kJoystick);
    EXPECT_NEAR(v.x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(v.y, GetParam().expected.y, 1e-5f);
    EXPECT_LE(glm::length(v), 1.0f + 1e-6f);
}

// For (100, 375) the offset is (0, -25); over the radius of 50 that is (0, -0.5), and with y
// turned up (0, 0.5). For (400, 100) it is (300, -300), giving (6, 6), which is scaled back to
// length 1: about 0.707 on both axes.
INSTANTIATE_TEST_SUITE_P(Cases, OnScreenDeflection,
                         ::testing::Values(DeflectionCase{Vec2(100, 375), Vec2(0.0f, 0.5f)},  // up the screen is forward
                                           DeflectionCase{Vec2(125, 400), Vec2(0.5f, 0.0f)},
                                           DeflectionCase{Vec2(100, 500), Vec2(0.0f, -1.0f)},
                                           DeflectionCase{Vec2(400, 100), Vec2(0.70710677f, 0.70710677f)},
                                           DeflectionCase{Vec2(-200, 400), Vec2(-1.0f, 0.0f)}));

TEST_F(OnScreenSourceTest, AContactKeepsWhatItTookUntilItLifts)
{
    screen->pointerDown(1, Vec2(720, 420));
    EXPECT_TRUE(latch().button("jumpBtn").down);
    screen->pointerMove(1, Vec2(100, 400));  // slides over the joystick
    EXPECT_TRUE(latch().button("jumpBtn").held);
    EXPECT_EQ(service.frame().axis(touch::kJoystick), Vec2(0.0f));
    // The lift happens over the joystick, yet it must release the button that the contact took at
    // the start.
    screen->pointerUp(1, Vec2(100, 400));
    EXPECT_TRUE(latch().button("jumpBtn").up);
}

TEST_F(OnScreenSourceTest, JoystickBelongsToOneContactAndCentresWhenItLifts)
{
    screen->pointerDown(1, Vec2(100, 350));
    screen->pointerDown(2, Vec2(150, 400));  // a second finger on the stick is ignored
    screen->pointerMove(2, Vec2(50, 400));
    // The first finger is 50 pixels above the centre, a full deflection up, with no move needed.
    // Had the second one counted, the axis would read (-1, 0).
    EXPECT_EQ(latch().axis(touch::kJoystick), Vec2(0.0f, 1.0f));
    screen->pointerUp(1, Vec2(100, 350));
    EXPECT_EQ(latch().axis(touch::kJoystick), Vec2(0.0f));
}

TEST_F(OnScreenSourceTest, TouchpadReportsTheDragOfEachFrameWithYUp)
{
    screen->pointerDown(3, Vec2(500, 200));
    screen->pointerMove(3, Vec2(510, 190));
    screen->pointerMove(3, Vec2(520, 180));
    // Both moves add up within the frame: 20 pixels right and 20 up, times 0.5 per pixel, give
    // (10, 10). The next latch sees no movement and reads zero, as the axis is a drag and not a
    // position.
    EXPECT_EQ(latch().axis(touch::kTouchpad), Vec2(10.0f, 10.0f));
    EXPECT_EQ(latch().axis(touch::kTouchpad), Vec2(0.0f));
}

TEST_F(OnScreenSourceTest, TwoFingersOnAButtonReleaseItWhenBothLift)
{
    screen->pointerDown(1, Vec2(720, 420));
    screen->pointerDown(2, Vec2(730, 430));
    // Passes the frame of the press, so that the next latch shows whether the button stays held
    // with one finger left.
    latch();
    screen->pointerUp(1, Vec2(720, 420));
    EXPECT_TRUE(latch().button("jumpBtn").held);
    screen->pointerUp(2, Vec2(730, 430));
    EXPECT_TRUE(latch().button("jumpBtn").up);
}

TEST_F(OnScreenSourceTest, HidingAHeldButtonReleasesIt)
{
    screen->pointerDown(1, Vec2(720, 420));
    latch();
    screen->setButtonVisible("jumpBtn", false);
    EXPECT_TRUE(latch().button("jumpBtn").up);
    screen->pointerUp(1, Vec2(720, 420));
    // The finger lifts after hiding has already released the button, so this lift must not count
    // again.
    EXPECT_FALSE(latch().button("jumpBtn").up) << "no second release";
}

TEST(OnScreenLayout, StandardLayoutPutsEveryButtonOnScreenWithoutOverlaps)
{
    const Vec2 screen(1280, 720);
    const OnScreenLayout layout = OnScreenLayout::standard(screen);
    // Stops here on a wrong count, before the loops look at single buttons.
    ASSERT_EQ(layout.buttons.size(), touch::kButtons.size());
    const ScreenRect whole{Vec2(0.0f), screen};
    for (std::size_t i = 0; i < layout.buttons.size(); ++i) {
        const auto& a = layout.buttons[i].rect;
        EXPECT_TRUE(whole.contains(a.min) && whole.contains(a.max)) << layout.buttons[i].name;
        EXPECT_GT(glm::distance(a.min, layout.joystickCenter), layout.joystickHitRadius);
        for (std::size_t j = i + 1; j < layout.buttons.size(); ++j) {
            const auto& b = layout.buttons[j].rect;
            // The comparisons are strict, so rects that merely share an edge count as overlapping:
            // a touch on an edge belongs to the button.
            const bool apart = a.max.x < b.min.x || b.max.x < a.min.x || a.max.y < b.min.y || b.max.y < a.min.y;
            EXPECT_TRUE(apart) << layout.buttons[i].name << " and " << layout.buttons[j].name;
        }
    }
}

} // namespace
} // namespace torvel
