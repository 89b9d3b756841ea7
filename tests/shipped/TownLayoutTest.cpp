// The town's on-screen controls fit the window whatever its shape: in a
// narrow portrait window, the usual landscape ones and a wide one, every
// button and the joystick lie on the screen and none covers another.
#include "platform/core/DataPaths.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/TouchSurface.h"
#include "platform/ui/UiService.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Lays out the main scene's controls for several window sizes and checks the resulting touch
// zones. This class takes the place of a touch surface: it keeps the latest list given to setZones
// and reports no touches. The test hands it to UiService with the window size, steps two frames so
// that the zones arrive, then checks bounds and overlaps.
class ZoneRecorder final : public TouchSurface {
public:
    void setZones(std::vector<TouchZone> zones) override { shown = std::move(zones); }
    bool pointerDown(int, const Vec2&) override { return false; }
    void pointerMove(int, const Vec2&) override {}
    void pointerUp(int, const Vec2&) override {}
    bool isHeld(const std::string&) const override { return false; }
    Vec2 axis(const std::string&) const override { return Vec2(0.0f); }

    std::vector<TouchZone> shown;
};

bool zonesOverlap(const PixelRect& a, const PixelRect& b)
{
    // Strict comparisons let neighbours share an edge: spans 0 to 100 and 100 to 200 do not
    // overlap, since 100 < 100 is false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

class TownLayout : public testing::TestWithParam<Vec2> {};

TEST_P(TownLayout, ControlsLieOnTheScreenAndApart)
{
    const Vec2 size = GetParam();
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    std::unique_ptr<Scene> scene = SceneLoader(DataPaths::root()).loadScene("main");
    UiService::Options options;
    options.displaySize = size;
    auto recorder = std::make_shared<ZoneRecorder>();
    scene->addService<UiService>(options).setTouchSurface(recorder);
    scene->runFrames(2, test::kTownFrame);

    std::vector<TouchZone> controls;
    // Touchpad zones are left out, so a button may lie on top of one.
    for (const TouchZone& zone : recorder->shown)
        if (zone.kind != TouchZone::Kind::Touchpad)
            controls.push_back(zone);
    // The loops below would pass on an empty list, so at least six controls are required first.
    ASSERT_GT(controls.size(), 5u);
    for (const TouchZone& zone : controls) {
        EXPECT_GE(zone.rect.min.x, 0.0f) << zone.name;
        EXPECT_GE(zone.rect.min.y, 0.0f) << zone.name;
        EXPECT_LE(zone.rect.max.x, size.x) << zone.name;
        EXPECT_LE(zone.rect.max.y, size.y) << zone.name;
    }
    // Starting j at i + 1 compares each pair once and no zone with itself; six controls make 15
    // pairs.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(zonesOverlap(controls[i].rect, controls[j].rect))
                << controls[i].name << " covers " << controls[j].name;
}

INSTANTIATE_TEST_SUITE_P(Windows, TownLayout,
                         testing::Values(Vec2(480, 700), Vec2(1280, 720), Vec2(1920, 1080), Vec2(2400, 1080)),
                         [](const testing::TestParamInfo<Vec2>& info) {
                             // The cast to int drops the decimals, giving names like 480x700; a
                             // point is not allowed in a test name.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.y));
                         });

} // namespace
} // namespace torvel
