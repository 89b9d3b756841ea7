// Townspeople walking the town: copies of the town's own person templates (a
// tree, navigation agent, fight search, puppet, label and the town's
// destinations each), one frame of simulation at a time (physics, navigation,
// animation, trees, components), headless.
//
// TownspeopleFrame spreads them over the walkable town at seeded random
// points, as the town's spawners do; TownspeopleCrowd packs them into one
// street, every sight volume full of people, as a worst case.
#include "platform/core/DataPaths.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/SceneLoader.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <random>

namespace torvel {
namespace {

const char* const kTemplates[] = {"PersonTemplates/TemplateStudentNormal", "PersonTemplates/TemplateStudentNormalGirl",
                                  "PersonTemplates/TemplateStudentPunk", "PersonTemplates/TemplateStudentEvil"};

using Placement = std::function<Vec3(NavMesh&, int)>;

Vec3 randomWalkablePoint(NavMesh& mesh, std::mt19937& random)
{
    std::uniform_real_distribution<float> across(-140.0f, 140.0f);
    for (;;) {
        const Vec3 probe(across(random), 0.0f, across(random));
        const std::optional<Vec3> onMesh = mesh.nearestPoint(probe, Vec3(0.25f, 3.0f, 0.25f));
        if (onMesh && glm::length(Vec2(onMesh->x - probe.x, onMesh->z - probe.z)) < 0.01f)
            return *onMesh + Vec3(0.0f, 0.05f, 0.0f);
    }
}

void runTownspeople(benchmark::State& state, const Placement& place)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene("main");
    NavigationConfig navigation;
    navigation.sceneFile = loader.scenePath("main");
    NavigationService& service = scene->addService<NavigationService>(*scene, navigation);
    service.bake();
    for (int i = 0; i < state.range(0); ++i) {
        const SceneObject* original = scene->findPath(kTemplates[i % 4]);
        SceneObject& person = cloneObject(*scene, *original, place(*service.mesh(), i), Quat(1, 0, 0, 0));
        person.setActive(true);
    }
    scene->runFrames(30, 1.0f / 30.0f);
    for (auto _ : state)
        scene->runFrame(1.0f / 30.0f);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TownspeopleFrame(benchmark::State& state)
{
    std::mt19937 random(7);
    runTownspeople(state, [&random](NavMesh& mesh, int) { return randomWalkablePoint(mesh, random); });
}

void BM_TownspeopleCrowd(benchmark::State& state)
{
    runTownspeople(state, [](NavMesh&, int i) {
        return Vec3(static_cast<float>(i % 4) * 2.0f - 3.0f, 0.05f, static_cast<float>(i / 4) * 1.5f - 60.0f);
    });
}

BENCHMARK(BM_TownspeopleFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_TownspeopleCrowd)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
} // namespace torvel
