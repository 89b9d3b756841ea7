// The shipped scenes are wired as they load: every reference a component
// looks up when it starts resolves (components note the ones that do not in
// the scene's wiring log), every bound widget reaches a component that has its
// operation, and every touch button shown after start is read by someone. One
// copy of every spawner's every template is made first, so the people a
// spawner makes later are checked too.
#include "game/people/Spawner.h"
#include "platform/core/DataPaths.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiDropdown.h"
#include "platform/ui/UiSlider.h"
#include "support/FrameSteps.h"

#include <gtest/gtest.h>

#include <set>

namespace torvel {
namespace {

using test::kTownFrame;

void spawnEveryTemplateOnce(Scene& scene)
{
    std::set<SceneObject*> templates;
    for (const Spawner* spawner : scene.findObjectsOfType<Spawner>(true))
        for (const Ref<SceneObject>& model : spawner->spawnObjects)
            if (model)
                templates.insert(model.get());
    for (SceneObject* model : templates)
        ObjectPool::of(scene).spawn(*model, Vec3(0.0f, 0.05f, 0.0f), Quat(1, 0, 0, 0));
}

// Every widget binding in the scene that reaches no operation, hidden ones too:
// a panel shown later must work when it is.
std::string bindingFaults(const Scene& scene)
{
    std::string faults;
    auto note = [&](const SceneObject& widget, const UiBinding& binding) {
        if (auto fault = binding.fault())
            faults += widget.path() + ": " + *fault + "\n";
    };
    for (const UiButton* b : scene.findObjectsOfType<UiButton>(true))
        note(b->object(), UiBinding{b->target, b->operation});
    for (const UiDropdown* d : scene.findObjectsOfType<UiDropdown>(true))
        note(d->object(), UiBinding{d->target, d->onValueChanged});
    for (const UiSlider* s : scene.findObjectsOfType<UiSlider>(true))
        note(s->object(), UiBinding{s->target, s->onValueChanged});
    return faults;
}

// Buttons on screen that nothing reads or that are bound to nothing.
std::string deadButtons(const Scene& scene, const InputService& input)
{
    std::string dead;
    for (const TouchButton* b : scene.findObjectsOfType<TouchButton>())
        if (b->isActiveAndEnabled() && !input.buttonsRead().contains(b->buttonName))
            dead += b->object().path() + " (\"" + b->buttonName + "\" has no reader)\n";
    for (const UiButton* b : scene.findObjectsOfType<UiButton>())
        if (b->isActiveAndEnabled() && !UiBinding{b->target, b->operation}.bound())
            dead += b->object().path() + " (bound to no operation)\n";
    return dead;
}

class SceneWiring : public testing::TestWithParam<const char*> {};

TEST_P(SceneWiring, EveryLookupResolvesAndEveryShownButtonWorks)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene(GetParam());
    InputService& input = scene->addService<InputService>();
    input.addSource(std::make_shared<test::ManualInputSource>());
    spawnEveryTemplateOnce(*scene);
    scene->runFrames(3, kTownFrame);

    EXPECT_TRUE(scene->wiring().misses().empty()) << scene->wiring().describe();
    EXPECT_EQ(bindingFaults(*scene), "");
    EXPECT_EQ(deadButtons(*scene, input), "");
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneWiring, testing::Values("main", "arena", "arena-students"));

} // namespace
} // namespace torvel
