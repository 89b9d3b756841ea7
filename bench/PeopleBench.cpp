// Townspeople walking the town: copies of the town's own person templates (a
// tree, navigation agent, fight search, puppet, label and the town's
// destinations each), one frame of simulation at a time (physics, navigation,
// animation, trees, components), headless.
//
// TownspeopleFrame spreads them over the walkable town at seeded random
// points, as the town's spawners do; TownspeopleCrowd packs them into one
// street, every sight volume full of people, as a worst case.
//
// A town's state drifts as it runs (fights break out, bodies pile up), so a
// figure taken from a town that has already run for a while says little.
// Each repetition therefore builds the town afresh from seed 1, outside the
// timed region, lets it settle for a second and times a fixed window of
// frames: the reported time is per frame. TownspeopleCrowdDrift times the
// first and the last third of a 20 s or a 60 s window apart, to show whether
// a crowd gets dearer as it fights, and counts the bodies left awake. Run
// with --benchmark_repetitions=5 and read the medians.
#include "BenchTown.h"
#include "game/combat/HealthManager.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/RagdollPuppet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <random>

namespace torvel {
namespace {

using benchtown::kFrame;

using Placement = std::function<Vec3(NavMesh&, int)>;

constexpr int kSettleFrames = 30;
constexpr int kTimedFrames = 90;

std::unique_ptr<Scene> buildTown(int persons, const Placement& place)
{
    std::unique_ptr<Scene> scene = benchtown::loadTown();
    NavMesh& mesh = benchtown::townMesh(*scene);
    for (int i = 0; i < persons; ++i)
        benchtown::addPerson(*scene, i, place(mesh, i));
    scene->runFrames(kSettleFrames, kFrame);
    return scene;
}

double secondsFor(Scene& scene, int frames)
{
    const benchtown::TimedWindowProfile profile;
    const auto start = std::chrono::steady_clock::now();
    scene.runFrames(frames, kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runTownspeople(benchmark::State& state, const std::function<Placement()>& placement)
{
    const int persons = static_cast<int>(state.range(0));
    // Manual time: only the timed window counts, not building the town.
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = buildTown(persons, placement());
        state.SetIterationTime(secondsFor(*scene, kTimedFrames) / kTimedFrames);
    }
    state.SetItemsProcessed(state.iterations() * persons);
}

Placement spreadOverTheTown()
{
    auto random = std::make_shared<std::mt19937>(7);
    return [random](NavMesh& mesh, int) { return benchtown::randomWalkablePoint(mesh, *random); };
}

Placement packedInOneStreet()
{
    return [](NavMesh&, int i) {
        return Vec3(static_cast<float>(i % 4) * 2.0f - 3.0f, 0.05f, static_cast<float>(i / 4) * 1.5f - 60.0f);
    };
}

void BM_TownspeopleFrame(benchmark::State& state) { runTownspeople(state, spreadOverTheTown); }

void BM_TownspeopleCrowd(benchmark::State& state) { runTownspeople(state, packedInOneStreet); }

// Bodies still simulated and bodies asleep, and the persons knocked out, at
// the end of a window: a town whose time grows with its dead shows it here.
struct TownBodies {
    int awake = 0;
    int asleep = 0;
    int knockedOut = 0;
    int limp = 0;  // puppets dead, whether by health or by losing limbs
};

TownBodies countTownBodies(const Scene& scene)
{
    TownBodies counted;
    for (const RigidBody* body : scene.findObjectsOfType<RigidBody>())
        ++(body->isSleeping() ? counted.asleep : counted.awake);
    for (const HealthManager* health : scene.findObjectsOfType<HealthManager>())
        counted.knockedOut += health->isDead() ? 1 : 0;
    for (const RagdollPuppet* puppet : scene.findObjectsOfType<RagdollPuppet>())
        counted.limp += puppet->state == PuppetState::Dead ? 1 : 0;
    return counted;
}

// The time of one frame early in a fight and late in it, in ms, as counters,
// over a window of range(1) seconds.
void BM_TownspeopleCrowdDrift(benchmark::State& state)
{
    const int third = static_cast<int>(state.range(1)) * 10;  // frames of 1/30 s: a third of the window
    double first = 0.0;
    double last = 0.0;
    TownBodies atEnd;
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = buildTown(static_cast<int>(state.range(0)), packedInOneStreet());
        const double early = secondsFor(*scene, third);
        const double middle = secondsFor(*scene, third);
        const double late = secondsFor(*scene, third);
        state.SetIterationTime((early + middle + late) / (3 * third));
        first += early;
        last += late;
        atEnd = countTownBodies(*scene);
    }
    const double frames = static_cast<double>(state.iterations()) * third;
    state.counters["first_third_ms"] = first / frames * 1e3;
    state.counters["last_third_ms"] = last / frames * 1e3;
    state.counters["last_over_first"] = first > 0.0 ? last / first : 0.0;
    state.counters["awake_bodies"] = atEnd.awake;
    state.counters["asleep_bodies"] = atEnd.asleep;
    state.counters["knocked_out"] = atEnd.knockedOut;
    state.counters["limp_puppets"] = atEnd.limp;
}

BENCHMARK(BM_TownspeopleFrame)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TownspeopleCrowd)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_TownspeopleCrowdDrift)->Args({400, 20})->Args({400, 60})->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
} // namespace torvel
