// 200 walking characters (animator, posed rig, capsule body, third-person
// movement) and 20 active puppets following 20 of them, one frame at a time;
// and the same scene with the animation switched off, so the difference is
// what our animation costs on top of the physics; the animated scene with
// 20 severed limbs (a forearm and its hand, one body each) lying about; and
// the same town again with 4 driven cars (ride trigger, wheel drive, contact
// damage on Bullet's raycast vehicle) and a running train with its passenger
// volume; and those vehicles alone, one physics step an iteration, beside
// plain Bullet's 4 cars.
#include "game/combat/Damager.h"
#include "game/dismember/LimbCopy.h"
#include "game/transport/RideVehicleTrigger.h"
#include "game/transport/TrainManager.h"
#include "game/transport/WheelDrive.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/character/CharacterAnimationBase.h"
#include "platform/character/CharacterInputBase.h"
#include "platform/character/CharacterThirdPerson.h"
#include "platform/core/DataPaths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/input/InputService.h"
#include "platform/input/InputSource.h"
#include "platform/input/TouchControlNames.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace torvel {
namespace {

constexpr int kCharacters = 200;
constexpr int kPuppets = 20;

// Walks a slow circle of its own.
class CircleWalk final : public CharacterInputBase {
public:
    float phase = 0.0f;

protected:
    void tick() override
    {
        const float t = scene().clock().time() * 0.3f + phase;
        state = {};
        state.move = Vec3(std::cos(t), 0.0f, std::sin(t)) * 0.5f;
    }
};

SceneObject& character(Scene& scene, int i, bool animated)
{
    SceneObject& root = scene.createObject("Person" + std::to_string(i));
    SceneObject& body = scene.createObject("Body", &root);
    body.transform().setPosition(Vec3(static_cast<float>(i % 20) * 3.0f, 0.02f, static_cast<float>(i / 20) * 3.0f));
    auto& capsule = body.addComponent<CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    body.addComponent<RigidBody>().mass = 60.0f;
    body.addComponent<CircleWalk>().phase = static_cast<float>(i);
    body.addComponent<CharacterThirdPerson>();
    body.addComponent<HumanoidRig>();
    auto& animator = body.addComponent<Animator>();
    animator.setController(AnimationLibrary::current().controller("Townsperson"));
    body.addComponent<CharacterAnimationBase>();
    animator.setEnabled(animated);
    return root;
}

void addPuppet(Scene& scene, SceneObject& root)
{
    SceneObject& puppet = scene.createObject("Puppet", &root);
    puppet.addComponent<RagdollPuppet>().targetRoot = root.child(0)->ref();
}

// A severed forearm and hand of the character's body, dropped beside it to lie
// there for the whole run.
void addSeveredPiece(SceneObject& root)
{
    auto* rig = root.child(0)->getComponent<HumanoidRig>();
    SceneObject* forearm = rig->boneObject(HumanBodyBones::LeftLowerArm);
    std::vector<Ref<SceneObject>> drawn;
    for (SceneObject* part : {forearm, rig->boneObject(HumanBodyBones::LeftHand)})
        if (SceneObject* segment = part ? part->find(HumanoidRig::kSegmentName) : nullptr)
            drawn.push_back(segment->ref());
    if (RigidBody* body = LimbCopy::Make(drawn.front()->transform(), drawn, 2.0f, 1e9f))
        body->setVelocity(Vec3(1.0f, 0.0f, 0.0f));
}

constexpr int kCars = 4;

// Every driver holds the stick forward and a little right: the cars circle.
class CharacterBenchDriverStick final : public InputSource {
public:
    void poll(const InputTime&, InputFeed& feed) override { feed.setAxis(touch::kJoystick, Vec2(0.3f, 0.95f)); }
};

RideVehicleTrigger& drivenCar(Scene& scene, int i)
{
    SceneObject& car = scene.createObject("Car" + std::to_string(i));
    car.setActive(false);
    car.transform().setPosition({-120.0f, 0.9f, -90.0f + 60.0f * static_cast<float>(i)});
    car.addComponent<BoxCollider>().size = {1.8f, 0.6f, 4.0f};
    car.addComponent<RigidBody>().mass = 1000.0f;
    auto& damager = car.addComponent<Damager>();
    damager.kind = HowAttackKind::Car;
    damager.targetLayers = ~0u;
    damager.useImpactSpeed = true;
    auto& drive = car.addComponent<WheelDrive>();
    for (const Vec3& at : {Vec3(-0.9f, -0.3f, 1.4f), Vec3(0.9f, -0.3f, 1.4f), Vec3(-0.9f, -0.3f, -1.4f),
                           Vec3(0.9f, -0.3f, -1.4f)}) {
        SceneObject& wheel = scene.createObject("Wheel", &car);
        wheel.transform().setLocalPosition(at);
        wheel.addComponent<WheelCollider>().radius = 0.35f;
    }
    SceneObject& door = scene.createObject("Door", &car);
    door.transform().setLocalPosition({1.6f, 0.2f, 0.3f});
    auto& volume = door.addComponent<BoxCollider>();
    volume.size = {1.6f, 2.0f, 2.0f};
    volume.isTrigger = true;
    auto& ride = door.addComponent<RideVehicleTrigger>();
    ride.damager = damager.ref<Damager>();
    ride.wheelDrive = drive.ref<WheelDrive>();
    ride.m_vehicleBody = car.getComponent<RigidBody>()->ref<RigidBody>();
    drive.rideVehicleTrigger = ride.ref<RideVehicleTrigger>();
    car.setActive(true);
    return ride;
}

// Stations 10 km apart, so the train is still speeding up when the bench ends.
TrainManager& runningTrain(Scene& scene)
{
    SceneObject& from = scene.createObject("StationFrom");
    SceneObject& to = scene.createObject("StationTo");
    to.transform().setPosition({150.0f, 0.0f, 10000.0f});
    SceneObject& train = scene.createObject("Train");
    train.setActive(false);
    train.transform().setPosition({150.0f, 0.0f, -150.0f});
    train.addComponent<RigidBody>().isKinematic = true;
    train.addComponent<BoxCollider>().size = {3.8f, 0.45f, 20.0f};
    SceneObject& volume = scene.createObject("PassengerVolume", &train);
    volume.transform().setLocalPosition({0.0f, 1.75f, 0.0f});
    auto& box = volume.addComponent<BoxCollider>();
    box.size = {3.6f, 2.5f, 19.6f};
    box.isTrigger = true;
    auto& damager = train.addComponent<Damager>();
    damager.kind = HowAttackKind::Train;
    damager.targetLayers = ~0u;
    damager.canApplyDamage = true;
    auto& manager = train.addComponent<TrainManager>();
    manager.maxSpeed = 0.3f;
    manager.destination = from.ref();
    manager.stationFrom = from.ref();
    manager.stationTo = to.ref();
    manager.m_trainObject = train.ref();
    train.setActive(true);
    return manager;
}

void addTransport(Scene& scene)
{
    scene.addService<InputService>().addSource(std::make_shared<CharacterBenchDriverStick>());
    std::vector<RideVehicleTrigger*> rides;
    for (int i = 0; i < kCars; ++i)
        rides.push_back(&drivenCar(scene, i));
    TrainManager& train = runningTrain(scene);
    scene.runFrames(30, 1.0f / 30.0f);  // the cars settle on their springs
    for (RideVehicleTrigger* ride : rides)
        ride->RideOn();
    train.Departure();
}

void groundOf(Scene& scene)
{
    SceneObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {400, 1, 400};
}

void runTown(benchmark::State& state, bool animated, bool transport, int severedPieces = 0)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    Scene scene;
    groundOf(scene);
    for (int i = 0; i < kCharacters; ++i) {
        SceneObject& root = character(scene, i, animated);
        if (i % (kCharacters / kPuppets) == 0)
            addPuppet(scene, root);
    }
    for (int i = 0; i < severedPieces; ++i)
        addSeveredPiece(*scene.roots()[static_cast<std::size_t>(1 + i * (kCharacters / severedPieces))]);
    if (transport)
        addTransport(scene);
    scene.runFrames(30, 1.0f / 30.0f);  // settle, build puppets and the world
    for (auto _ : state)
        scene.runFrame(1.0f / 30.0f);  // one frame of 1/30 s: one or two physics steps
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BM_CharactersAnimated(benchmark::State& state) { runTown(state, true, false); }
void BM_CharactersPhysicsOnly(benchmark::State& state) { runTown(state, false, false); }
void BM_CharactersWith20SeveredPieces(benchmark::State& state) { runTown(state, true, false, 20); }
void BM_CharactersAnimatedWithTransport(benchmark::State& state) { runTown(state, true, true); }

// The vehicles alone: one physics step (0.02 s) an iteration.
void BM_DrivenCarsAndTrain(benchmark::State& state)
{
    Scene scene;
    groundOf(scene);
    addTransport(scene);
    for (auto _ : state)
        scene.runFrame(Clock::kFixedDeltaTime);
}

BENCHMARK(BM_CharactersAnimated)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CharactersPhysicsOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CharactersWith20SeveredPieces)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CharactersAnimatedWithTransport)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DrivenCarsAndTrain)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace
} // namespace torvel
