// The canvas scales its reference resolution to the display, and anchors keep
// widgets at their edges: a corner button stays in its corner on a phone wider
// than 16:9 and keeps its size when the display follows the height.
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTestWorld.h"

#include <gtest/gtest.h>

#include <ostream>

namespace torvel {
namespace {

// Checks the two steps that turn canvas units into display pixels: the canvas picks one scale for
// a display, and rectangles are then placed with that scale relative to the display or to their
// parent. The scale cases are a table of display, match value and expected factor. The layout
// tests call a rectangle directly with a given scale, or let a UI frame place a small tree of
// widgets and read the results afterwards.
struct ScaleCase {
    const char* name;
    Vec2 display;
    float match;
    float scale;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ScaleCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.name;
}

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, PixelsPerCanvasUnit)
{
    Canvas canvas;
    canvas.matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(canvas.scaleFor(GetParam().display), GetParam().scale, 1e-4f);
}

// Match 0 follows the width and 1 the height: 2340 x 1080 gives 2340 / 1280 = 1.828 or 1080 / 720
// = 1.5. At 0.5 both ratios are equal in these cases, so the blend between unequal ones is not
// pinned down. A display of no size must give 1 rather than 0.
INSTANTIATE_TEST_SUITE_P(Displays, CanvasScale,
                         ::testing::Values(ScaleCase{"Reference", {1280, 720}, 0.5f, 1.0f},
                                           ScaleCase{"DoubleSize", {2560, 1440}, 0.5f, 2.0f},
                                           ScaleCase{"WidePhoneByHeight", {2340, 1080}, 1.0f, 1.5f},
                                           ScaleCase{"WidePhoneByWidth", {2340, 1080}, 0.0f, 2340.0f / 1280.0f},
                                           ScaleCase{"Collapsed", {0, 0}, 0.5f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(UiRectLayout, CornerAnchorHoldsTheCornerOnAWidePhone)
{
    const float scale = 1.5f;  // 2340 x 1080 following the height
    const PixelRect display{Vec2(0), Vec2(2340, 1080)};
    UiRect jump;
    jump.anchor = Vec2(1, 1);
    jump.pivot = Vec2(1, 1);
    // The offset scales along with the size: -40 * 1.5 = -60 pixels from the corner and 120 * 1.5
    // = 180 pixels a side, so the rectangle starts at (2100, 840).
    jump.position = Vec2(-40, -40);
    jump.size = Vec2(120, 120);
    const PixelRect r = jump.layout(display, scale);
    EXPECT_EQ(r.max, Vec2(2340 - 60, 1080 - 60));
    EXPECT_EQ(r.size(), Vec2(180, 180));
    EXPECT_EQ(jump.screenRect().min, r.min);
}

TEST(UiRectLayout, ChildIsPlacedInItsParentsRectangle)
{
    test::UiTestWorld world;
    SceneObject& panel = world.widgetObject("Panel", world.canvasObject, Vec2(200, 100), Vec2(400, 300));
    SceneObject& child = world.widgetObject("Text", panel, Vec2(10, 20), Vec2(50, 50));
    SceneObject& filler = world.scene.createObject("Filler", &panel);
    filler.addComponent<UiRect>().stretch = true;
    // Rectangles are read after this frame has laid them out. The child lands at (200 + 10, 100 +
    // 20), and the stretched filler ends where its panel does, at (200 + 400, 100 + 300).
    world.frame();
    EXPECT_EQ(child.getComponent<UiRect>()->screenRect().min, Vec2(210, 120));
    EXPECT_EQ(filler.getComponent<UiRect>()->screenRect().max, Vec2(600, 400));
}

} // namespace
} // namespace torvel
