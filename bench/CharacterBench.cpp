// 200 walking characters (animator, posed rig, capsule body, third-person
// movement) and 20 active puppets following 20 of them, one frame at a time;
// and the same scene with the animation switched off, so the difference is
// what our animation costs on top of the physics; and the animated scene with
// 20 severed limbs (a forearm and its hand, one body each) lying about.
#include "game/dismember/LimbCopy.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/character/CharacterAnimationBase.h"
#include "platform/character/CharacterInputBase.h"
#include "platform/character/CharacterThirdPerson.h"
#include "platform/core/DataPaths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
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

void runTown(benchmark::State& state, bool animated, int severedPieces = 0)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    Scene scene;
    SceneObject& ground = scene.createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().size = {400, 1, 400};
    for (int i = 0; i < kCharacters; ++i) {
        SceneObject& root = character(scene, i, animated);
        if (i % (kCharacters / kPuppets) == 0)
            addPuppet(scene, root);
    }
    for (int i = 0; i < severedPieces; ++i)
        addSeveredPiece(*scene.roots()[static_cast<std::size_t>(1 + i * (kCharacters / severedPieces))]);
    scene.runFrames(30, 1.0f / 30.0f);  // settle, build puppets and the world
    for (auto _ : state)
        scene.runFrame(1.0f / 30.0f);  // one frame of 1/30 s: one or two physics steps
    state.SetItemsProcessed(state.iterations() * kCharacters);
}

void BM_CharactersAnimated(benchmark::State& state) { runTown(state, true); }
void BM_CharactersPhysicsOnly(benchmark::State& state) { runTown(state, false); }
void BM_CharactersWith20SeveredPieces(benchmark::State& state) { runTown(state, true, 20); }

BENCHMARK(BM_CharactersAnimated)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CharactersPhysicsOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CharactersWith20SeveredPieces)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace torvel
