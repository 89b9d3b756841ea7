// A type that leaves a frame hook empty is known deaf to it once one of its
// components has been called: another, hidden since it was made, is passed by
// when shown, while a component beside it whose type hears the hook runs.
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class QuietProbe final : public Component {};
const auto kQuietProbeType = ComponentType<QuietProbe>("QuietProbe");

class TickingProbe final : public Component {
public:
    int ticks = 0;

protected:
    void tick() override { ++ticks; }
};
const auto kTickingProbeType = ComponentType<TickingProbe>("TickingProbe");

TEST(HookListening, AHiddenComponentOfADeafTypeIsPassedByWhenShown)
{
    Scene scene;
    const QuietProbe& shownQuiet = scene.createObject("Shown").addComponent<QuietProbe>();
    SceneObject& hidden = scene.createObject("Hidden");
    hidden.setActive(false);
    const QuietProbe& hiddenQuiet = hidden.addComponent<QuietProbe>();
    const TickingProbe& ticking = hidden.addComponent<TickingProbe>();
    scene.runFrames(2, 1.0f / 30.0f);
    ASSERT_FALSE(shownQuiet.hears(Component::Hook::Tick)) << "the shown one was never called";

    hidden.setActive(true);
    scene.runFrames(3, 1.0f / 30.0f);
    EXPECT_TRUE(hiddenQuiet.hears(Component::Hook::Tick)) << "called though its type is known deaf";
    EXPECT_TRUE(hiddenQuiet.deafByKind(Component::Hook::Tick));
    EXPECT_EQ(ticking.ticks, 3);
}

} // namespace
} // namespace torvel
