#include "platform/ui/LabelSpacer.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

PixelRect spacerBox(float x, float y, float w = 60.0f, float h = 20.0f) { return {{x, y}, {x + w, y + h}}; }

TEST(LabelSpacer, TheNearestStaysAndOverlappingFarOnesStackAboveIt)
{
    // Three names of a crowd on one spot, and one apart.
    const std::vector<PixelRect> nearestFirst = {spacerBox(100, 200), spacerBox(110, 205), spacerBox(90, 195),
                                                 spacerBox(400, 200)};
    const std::vector<float> lifts = LabelSpacer::lifts(nearestFirst);
    ASSERT_EQ(lifts.size(), 4u);
    EXPECT_FLOAT_EQ(lifts[0], 0.0f);
    EXPECT_FLOAT_EQ(lifts[1], 25.0f);  // just above the first: 205 + 20 - 200
    EXPECT_FLOAT_EQ(lifts[2], 35.0f);  // from 195 to above the second, which now starts at 180
    EXPECT_FLOAT_EQ(lifts[3], 0.0f);
}

TEST(LabelSpacer, BoxesThatOnlyTouchAreLeftAlone)
{
    const std::vector<float> lifts = LabelSpacer::lifts({spacerBox(0, 100), spacerBox(60, 100), spacerBox(0, 120)});
    EXPECT_EQ(lifts, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

} // namespace
} // namespace torvel
