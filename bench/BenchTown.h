#pragma once
// The shipped town as the benchmarks build it: loaded from the source tree's
// data with the random source seeded, its navigation baked from the scene
// file, and copies of the town's own person templates (a tree, navigation
// agent, fight search, puppet, label and the town's destinations each) placed
// on its walkable ground. Shared so that the people and full-town benchmarks
// measure the same town. No hooks of its own.
//
// TimedWindowProfile lets a sampling profiler see only the timed frames: with
// TORVEL_PERF_CTL naming perf's control fifo (perf record -D -1 --control
// fifo:PATH), sampling is switched on for the window and off after it.
#include "platform/core/DataPaths.h"
#include "platform/core/Random.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/SceneLoader.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>

namespace torvel::benchtown {

inline constexpr float kFrame = 1.0f / 30.0f;

inline constexpr const char* kPersonTemplates[] = {
    "PersonTemplates/TemplateStudentNormal", "PersonTemplates/TemplateStudentNormalGirl",
    "PersonTemplates/TemplateStudentPunk", "PersonTemplates/TemplateStudentEvil"};

// A point of the navigation mesh straight under a random probe over the town.
inline Vec3 randomWalkablePoint(NavMesh& mesh, std::mt19937& random)
{
    std::uniform_real_distribution<float> across(-140.0f, 140.0f);
    for (;;) {
        const Vec3 probe(across(random), 0.0f, across(random));
        const std::optional<Vec3> onMesh = mesh.nearestPoint(probe, Vec3(0.25f, 3.0f, 0.25f));
        if (onMesh && glm::length(Vec2(onMesh->x - probe.x, onMesh->z - probe.z)) < 0.01f)
            return *onMesh + Vec3(0.0f, 0.05f, 0.0f);
    }
}

// The town from seed 1, navigation baked, nobody added yet.
inline std::unique_ptr<Scene> loadTown()
{
    Random::seed(1);
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    SceneLoader loader(DataPaths::root());
    std::unique_ptr<Scene> scene = loader.loadScene("main");
    NavigationConfig navigation;
    navigation.sceneFile = loader.scenePath("main");
    scene->addService<NavigationService>(*scene, navigation).bake();
    return scene;
}

inline NavMesh& townMesh(Scene& scene) { return *NavigationService::of(scene).mesh(); }

// Person number i, of the four student kinds in turn, switched on at `at`.
inline SceneObject& addPerson(Scene& scene, int i, const Vec3& at)
{
    const SceneObject* original = scene.findPath(kPersonTemplates[i % 4]);
    SceneObject& person = cloneObject(scene, *original, at, Quat(1, 0, 0, 0));
    person.setActive(true);
    return person;
}

class TimedWindowProfile {
public:
    TimedWindowProfile() { tell("enable"); }
    ~TimedWindowProfile() { tell("disable"); }
    TimedWindowProfile(const TimedWindowProfile&) = delete;
    TimedWindowProfile& operator=(const TimedWindowProfile&) = delete;

private:
    static void tell(const char* command)
    {
        if (const char* fifo = std::getenv("TORVEL_PERF_CTL"))
            std::ofstream(fifo) << command << std::endl;
    }
};

} // namespace torvel::benchtown
