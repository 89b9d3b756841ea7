// The shipped town at its busiest, one frame of simulation (1/30 s) at a time,
// headless: 400 townspeople spread over its streets as the spawners spread
// them, 30 of them knocked out and lying as limp ragdolls, the town's four cars
// driven (ridden, the stick held forward and a little right, so they circle
// and crash through whatever is in the way) and the train running. Physics,
// navigation, animation, trees and components all take part; rendering does
// not (TownBench measures that on a window).
//
// As in PeopleBench, every repetition builds the town afresh from seed 1
// outside the timed region, lets it settle and times a fixed window of frames;
// the reported time is per frame. Counters show what the window held, so a
// figure can be checked against the scene it claims: people, puppets in the
// world (awake) and those of them asleep in Bullet, cars under way and the
// train's speed. Run with --benchmark_repetitions=5
// and read the medians; the budget is 8 ms a frame.
#include "BenchTown.h"
#include "game/combat/HealthManager.h"
#include "game/people/PersonIndividualManager.h"
#include "game/transport/RideVehicleTrigger.h"
#include "game/transport/TrainManager.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchControlNames.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/RagdollPuppet.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

namespace torvel {
namespace {

using benchtown::kFrame;

constexpr int kTownFullPeople = 400;
constexpr int kTownFullKnockedOut = 30;
constexpr int kTownFullStartFrames = 15;   // people started, puppets built
constexpr int kTownFullSettleFrames = 30;  // the fallen land, the cars get going
constexpr int kTownFullTimedFrames = 90;

// Every driver holds the stick forward and a little right.
class TownFullBenchDriverStick final : public InputSource {
public:
    void poll(const InputTime&, InputFeed& feed) override { feed.setAxis(touch::kJoystick, Vec2(0.3f, 0.95f)); }
};

std::vector<Ref<SceneObject>> spreadPeople(Scene& scene)
{
    std::mt19937 random(7);
    NavMesh& mesh = benchtown::townMesh(scene);
    std::vector<Ref<SceneObject>> people;
    for (int i = 0; i < kTownFullPeople; ++i)
        people.push_back(benchtown::addPerson(scene, i, benchtown::randomWalkablePoint(mesh, random)).ref());
    return people;
}

// Every thirteenth person, so the fallen lie all over the town.
void knockOut(const std::vector<Ref<SceneObject>>& people)
{
    for (int k = 0; k < kTownFullKnockedOut; ++k)
        if (SceneObject* person = people[static_cast<std::size_t>(k * 13)].get())
            if (auto* health = person->getComponent<HealthManager>())
                health->Die();
}

int driveTheCars(Scene& scene)
{
    int cars = 0;
    for (RideVehicleTrigger* ride : scene.findObjectsOfType<RideVehicleTrigger>()) {
        ride->RideOn();
        ++cars;
    }
    return cars;
}

void startTheTrain(Scene& scene)
{
    if (auto* train = scene.findObjectOfType<TrainManager>())
        train->Departure();
}

struct TownFullCounts {
    int cars = 0;
    int people = 0;
    int awakePuppets = 0;
    int sleepingPuppets = 0;  // knocked out and asleep in Bullet, every body
    int carsUnderWay = 0;
    float trainSpeed = 0.0f;
};

std::unique_ptr<Scene> buildFullTown(TownFullCounts& counts)
{
    std::unique_ptr<Scene> scene = benchtown::loadTown();
    scene->addService<InputService>().addSource(std::make_shared<TownFullBenchDriverStick>());
    const std::vector<Ref<SceneObject>> people = spreadPeople(*scene);
    scene->runFrames(kTownFullStartFrames, kFrame);
    knockOut(people);
    counts.cars = driveTheCars(*scene);
    startTheTrain(*scene);
    scene->runFrames(kTownFullSettleFrames, kFrame);
    return scene;
}

bool isAsleep(const RagdollPuppet& puppet)
{
    const std::vector<Muscle>& muscles = puppet.muscles();
    return !muscles.empty() && std::all_of(muscles.begin(), muscles.end(), [](const Muscle& m) {
        return m.body.get() && m.body.get()->isSleeping();
    });
}

void countWhatRan(Scene& scene, TownFullCounts& counts)
{
    counts.people = static_cast<int>(scene.findObjectsOfType<PersonIndividualManager>().size());
    counts.awakePuppets = 0;
    counts.sleepingPuppets = 0;
    for (const RagdollPuppet* puppet : scene.findObjectsOfType<RagdollPuppet>()) {
        counts.awakePuppets += puppet->isBuilt() && !puppet->isResting() ? 1 : 0;
        counts.sleepingPuppets += isAsleep(*puppet) ? 1 : 0;
    }
    counts.carsUnderWay = 0;
    for (const RideVehicleTrigger* ride : scene.findObjectsOfType<RideVehicleTrigger>())
        if (const RigidBody* body = ride->m_vehicleBody.get())
            counts.carsUnderWay += glm::length(body->velocity()) > 1.0f ? 1 : 0;
    const TrainManager* train = scene.findObjectOfType<TrainManager>();
    counts.trainSpeed = train ? train->currentSpeed : 0.0f;
}

// Kept out of line, so that a sampling profile can tell the timed frames
// from the building of the town by this frame on the stack.
[[gnu::noinline]] double secondsForTimedFrames(Scene& scene)
{
    const benchtown::TimedWindowProfile profile;
    const auto start = std::chrono::steady_clock::now();
    scene.runFrames(kTownFullTimedFrames, kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_TownFull(benchmark::State& state)
{
    TownFullCounts counts;
    for (auto _ : state) {
        std::unique_ptr<Scene> scene = buildFullTown(counts);
        state.SetIterationTime(secondsForTimedFrames(*scene) / kTownFullTimedFrames);
        countWhatRan(*scene, counts);
    }
    state.counters["cars"] = counts.cars;
    state.counters["cars_under_way"] = counts.carsUnderWay;
    state.counters["people"] = counts.people;
    state.counters["awake_puppets"] = counts.awakePuppets;
    state.counters["sleeping_puppets"] = counts.sleepingPuppets;
    state.counters["train_speed"] = counts.trainSpeed;
}

BENCHMARK(BM_TownFull)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace
} // namespace torvel
