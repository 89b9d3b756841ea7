// The drop-down's change event fires once for every change of value, whoever
// makes it, and never for a "change" to the value it already has; a handler
// may rebuild the list and its listeners while the event runs.
#include "platform/ui/UiDropdown.h"
#include "platform/ui/UiTestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

using ::testing::ElementsAre;

// Changes a drop-down's value from code and by simulated taps, and records what its change event
// reports. A change leaves by two ways, the listeners and an operation called by name on the
// recorder, and the tests compare both with the changes made. Taps find the rows by arithmetic on
// this position and size, so those have to match the widget's layout.
const Vec2 kTopLeft{100.0f, 100.0f};
const Vec2 kSize{300.0f, 40.0f};

class UiDropdowns : public ::testing::Test {
protected:
    test::UiTestWorld world;
    SceneObject& managerObject = world.scene.createObject("Manager");
    test::UiCallRecorder& manager = managerObject.addComponent<test::UiCallRecorder>();
    UiDropdown& dropdown = makeDropdown();
    std::vector<int> heard;

    UiDropdown& makeDropdown()
    {
        UiDropdown& d = world.widgetObject("Costume", world.canvasObject, kTopLeft, kSize).addComponent<UiDropdown>();
        d.options = {"School Uniform", "Bikini", "Jersey"};
        d.target = managerObject.ref();
        d.onValueChanged = "Changed";
        // The listener writes to heard, which is declared after dropdown and does not exist yet at
        // this point. Nothing in this function may therefore fire the event.
        d.valueChanged().addListener([this](int v) { heard.push_back(v); });
        return d;
    }

    // What a player does: open the list, wait for it to show, tap a row.
    void pick(int index)
    {
        world.click(kTopLeft + kSize * 0.5f);
        world.frames(2);
        // The list opens below the header with rows as tall as it. The 1.5 skips the header and
        // half a row: index 1 gives 100 + 40 * 2.5 = 200, the middle of the row from 180 to 220.
        const float rowY = kTopLeft.y + kSize.y * (static_cast<float>(index) + 1.5f);
        world.click(Vec2(kTopLeft.x + kSize.x * 0.5f, rowY));
        world.frames(2);
    }
};

TEST_F(UiDropdowns, CodeChangesFireOncePerChange)
{
    dropdown.setValue(2);
    dropdown.setValue(2);
    dropdown.setValue(0);
    // Moves the value to 1 in silence, so it shows in value but in neither record.
    dropdown.setValueWithoutNotify(1);
    EXPECT_THAT(heard, ElementsAre(2, 0));
    EXPECT_EQ(manager.count("Changed"), 2);
    // Checked as an assertion because the next line indexes into the recorded calls.
    ASSERT_EQ(manager.args.size(), 2u);
    EXPECT_EQ(*manager.args[0][0].as<int>(), 2) << "the bound operation gets the new index";
    EXPECT_EQ(dropdown.value, 1);
}

TEST_F(UiDropdowns, PlayerPickFiresOnceAndPickingTheCurrentEntryNothing)
{
    pick(1);
    EXPECT_THAT(heard, ElementsAre(1));
    EXPECT_EQ(dropdown.value, 1);
    pick(1);
    EXPECT_THAT(heard, ElementsAre(1));
    pick(2);
    EXPECT_THAT(heard, ElementsAre(1, 2));
    EXPECT_EQ(manager.count("Changed"), 2);
}

TEST_F(UiDropdowns, OutOfRangeValuesAreClampedToTheList)
{
    dropdown.setValue(7);
    EXPECT_EQ(dropdown.value, 2);
    dropdown.setValue(-3);
    EXPECT_EQ(dropdown.value, 0);
    // Listeners get the clamped index, not the requested one: 7 becomes 2, the last of three
    // entries, and -3 becomes 0.
    EXPECT_THAT(heard, ElementsAre(2, 0));
}

TEST_F(UiDropdowns, HandlerThatRebuildsTheListDuringTheEventStillHearsEachChangeOnce)
{
    int handled = 0;
    std::function<void()> rebuild = [&] {
        dropdown.clearOptions();
        dropdown.addOptions({"A", "B", "C"});
        // This removes the listener that is being called, and the next statement adds its
        // successor. The successor must wait for the next change, or one event would go on calling
        // new listeners without end.
        dropdown.valueChanged().removeAllListeners();
        dropdown.valueChanged().addListener([&](int) {
            ++handled;
            rebuild();
        });
    };
    rebuild();
    dropdown.setValue(1);
    dropdown.setValue(2);
    dropdown.setValue(2);
    // One for the change to 1 and one for the change to 2. Setting 2 again is no change, and the
    // rebuilding itself must not count as one either.
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(dropdown.valueChanged().listenerCount(), 1u);
    EXPECT_EQ(dropdown.value, 2) << "a rebuild keeps the selection";
}

} // namespace
} // namespace torvel
