// A slider reports each change of value once, by drag or by code, and a value
// it already has not at all; values stay inside the range.
#include "platform/ui/UiSlider.h"
#include "platform/ui/UiTestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

using ::testing::ElementsAre;

class UiSliders : public ::testing::Test {
protected:
    test::UiTestWorld world;
    UiSlider& slider =
        world.widgetObject("Bar", world.canvasObject, Vec2(100, 100), Vec2(400, 40)).addComponent<UiSlider>();
    std::vector<float> heard;

    void SetUp() override
    {
        slider.valueChanged().addListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(UiSliders, CodeChangesAreClampedAndReportedOnce)
{
    slider.setValue(0.25f);
    slider.setValue(0.25f);
    slider.setValue(4.0f);
    EXPECT_THAT(heard, ElementsAre(0.25f, 1.0f));
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1.0f);
}

TEST_F(UiSliders, DragSetsTheValueUnderThePointer)
{
    slider.wholeNumbers = true;
    slider.maxValue = 10.0f;
    world.press(Vec2(100 + 400 * 0.3f, 120));
    world.ui.pointerMove(PointerRouter::kMouse, Vec2(100 + 400 * 0.7f, 120));
    world.frame();
    world.release(Vec2(100 + 400 * 0.7f, 120));
    world.frames(2);
    EXPECT_THAT(heard, ElementsAre(3.0f, 7.0f));
}

TEST_F(UiSliders, ProgressBarIgnoresThePointer)
{
    slider.interactable = false;
    world.click(Vec2(300, 120));
    EXPECT_TRUE(heard.empty());
}

} // namespace
} // namespace torvel
