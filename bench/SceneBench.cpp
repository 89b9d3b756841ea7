// Cost of one frame of the scene runtime: objects with a ticking component, and
// running routines. And the cost of finding every component of one type in a
// scene the size of the busy town (400 people of 40 objects each), which the
// windowed frame does for its cameras, canvases and labels.
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace {

using namespace torvel;

class Spinner final : public Component {
public:
    void tick() override { transform().setLocalRotation(transform().localRotation() * Quat(Vec3(0, 0.01f, 0))); }
};

class Waiter final : public Component {
public:
    int steps = 0;
    void started() override { startRoutine(Loop()); }

private:
    TimedRoutine Loop()
    {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
};

void BM_TickingObjects(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        scene.createObject("o" + std::to_string(i)).addComponent<Spinner>();
    scene.runFrame(0.02f);
    for (auto _ : state)
        scene.runFrame(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TickingObjects)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RunningRoutines(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        scene.createObject("r" + std::to_string(i)).addComponent<Waiter>();
    scene.runFrame(0.02f);
    for (auto _ : state)
        scene.runFrame(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunningRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond);

class Sought final : public Component {};
class Filler final : public Component {};

// A person: a root with limbs four deep, a few components on each object, and
// one sought component among them.
void addSearchedPerson(Scene& scene, int index)
{
    SceneObject& root = scene.createObject("person" + std::to_string(index));
    SceneObject* parent = &root;
    for (int i = 0; i < 39; ++i) {
        SceneObject& part = scene.createObject("part", i % 4 == 0 ? &root : parent);
        part.addComponent<Filler>();
        part.addComponent<Spinner>();
        if (i == 20)
            part.addComponent<Sought>();
        parent = &part;
    }
}

void BM_FindingComponentsOfType(benchmark::State& state)
{
    Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        addSearchedPerson(scene, i);
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.findObjectsOfType<Sought>());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(scene.objectCount()));
}
BENCHMARK(BM_FindingComponentsOfType)->Arg(400)->Unit(benchmark::kMicrosecond);

} // namespace
