// Cost of one frame of the scene runtime: objects with a ticking component, and
// running routines.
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

} // namespace
