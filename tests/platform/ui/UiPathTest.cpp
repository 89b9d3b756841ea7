// Widgets are scene objects found by path, as the game finds its information
// lines ("_HudCanvas/TextInfo"), also while their panel is hidden; the scene
// loader fills their fields from data.
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropdown.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// Loads this small HUD into a scene and looks its widgets up by path, checking that their fields
// arrived and that a hidden panel does not hide its children from the search. The data goes from
// JSON through the scene loader into components, and the tests read those components directly
// without running a frame. PanelWalk starts inactive on purpose, as two of the tests reach through
// it.
const char* const kHud = R"({
  "objects": [
    {"name": "Manager", "components": [{"type": "UiCallRecorder"}]},
    {"name": "_HudCanvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "TextInfo", "components": [
        {"type": "UiRect", "fields": {"anchor": [0.5, 0], "position": [0, 40], "size": [800, 40]}},
        {"type": "UiText", "fields": {"text": "hello", "color": [1, 1, 0, 1], "alignment": "MiddleCenter"}}]},
      {"name": "TextInfo2", "components": [{"type": "UiText"}]},
      {"name": "TextTalkInfo", "components": [{"type": "UiText"}]},
      {"name": "PanelWalk", "active": false, "components": [{"type": "UiPanel"}], "children": [
        {"name": "getInBtn", "components": [
          {"type": "UiButton", "fields": {"label": "Get in", "target": "Manager", "operation": "Pressed"}}]}]},
      {"name": "PanelDebug", "components": [{"type": "UiPanel"}], "children": [
        {"name": "Warp", "components": [{"type": "UiDropdown", "fields": {"options": ["A", "B"], "value": 1}}]}]}
    ]}
  ]
})";

class UiPaths : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The HUD is parsed from the string above. A syntax error in it throws here and fails the
        // test before its body runs.
        SceneLoader(TORVEL_SOURCE_DATA_DIR).loadInto(world.scene, nlohmann::json::parse(kHud), "hud.json");
    }

    // Null stands for both a missing object and an object without that component, so a test
    // expecting null does not tell the two apart.
    template <class T>
    T* at(const std::string& path)
    {
        SceneObject* o = world.scene.findPath(path);
        return o ? o->getComponent<T>() : nullptr;
    }

    test::TestWorld world;
};

TEST_F(UiPaths, InformationLinesAreFoundByTheirPaths)
{
    for (const char* path : {"_HudCanvas/TextInfo", "_HudCanvas/TextInfo2", "_HudCanvas/TextTalkInfo"})
        EXPECT_NE(at<UiText>(path), nullptr) << path;
    // A longer name that merely begins like an existing one must not match.
    EXPECT_EQ(at<UiText>("_HudCanvas/TextInfo3"), nullptr);
    EXPECT_EQ(at<UiText>("TextInfo"), nullptr) << "a path starts at a root object";
}

TEST_F(UiPaths, LoadedFieldsReachTheWidgets)
{
    UiText* info = at<UiText>("_HudCanvas/TextInfo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->text, "hello");
    // The loader turns the array of four numbers into a vector, and on the next line the name
    // MiddleCenter into its enum value.
    EXPECT_EQ(info->color, Vec4(1, 1, 0, 1));
    EXPECT_EQ(info->alignment, TextAlignment::MiddleCenter);

    UiButton* getIn = at<UiButton>("_HudCanvas/PanelWalk/getInBtn");
    ASSERT_NE(getIn, nullptr);
    // The data holds just the name Manager. The loader has to resolve it to the object itself,
    // also for a button under an inactive panel.
    EXPECT_EQ(getIn->target.get(), world.scene.findPath("Manager"));

    UiDropdown* warp = at<UiDropdown>("_HudCanvas/PanelDebug/Warp");
    ASSERT_NE(warp, nullptr);
    // Value 1 is an index from zero, so it shows the second option.
    EXPECT_EQ(warp->shownText(), "B");
}

TEST_F(UiPaths, WidgetsUnderAHiddenPanelAreStillFound)
{
    SceneObject* button = world.scene.findPath("_HudCanvas/PanelWalk/getInBtn");
    ASSERT_NE(button, nullptr);
    // The button is not switched off in the data. It counts as inactive because its parent is, so
    // showing the panel is enough to bring it back, without touching the button.
    EXPECT_FALSE(button->activeInHierarchy());
    at<UiPanel>("_HudCanvas/PanelWalk")->show();
    EXPECT_TRUE(button->activeInHierarchy());
}

} // namespace
} // namespace torvel
