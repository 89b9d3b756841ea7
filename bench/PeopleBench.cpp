// Townspeople walking the town: the shipped student prefab with its tree,
// navigation agent, fight search, puppet and label, one frame of simulation
// at a time (physics, navigation, animation, trees, components), headless.
#include "platform/core/DataPaths.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/SceneLoader.h"

#include <benchmark/benchmark.h>

namespace torvel {
namespace {

void BM_TownspeopleFrame(benchmark::State& state)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene("main");
    NavigationConfig navigation;
    navigation.sceneFile = loader.scenePath("main");
    scene->addService<NavigationService>(*scene, navigation).bake();
    const char* kinds[] = {"StudentNormal", "StudentNormalGirl", "StudentPunk", "StudentEvil"};
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& person = loader.instantiatePrefab(*scene, kinds[i % 4]);
        person.transform().setPosition(Vec3(static_cast<float>(i % 4) * 2.0f - 3.0f, 0.05f,
                                            static_cast<float>(i / 4) * 1.5f - 60.0f));
    }
    scene->runFrames(30, 1.0f / 30.0f);
    for (auto _ : state)
        scene->runFrame(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_TownspeopleFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
} // namespace torvel
