// The animation stage with 200 townspeople: state machines, clip sampling,
// blending and posing 17 bones each, as the town has at its fullest.
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/DataPaths.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace torvel {
namespace {

void animateTown(benchmark::State& state)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    Scene scene;
    auto controller = AnimationLibrary::current().controller("Townsperson");
    std::vector<Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        SceneObject& person = scene.createObject("Person" + std::to_string(i));
        person.transform().setPosition(Vec3(static_cast<float>(i % 20), 0, static_cast<float>(i / 20)));
        person.addComponent<HumanoidRig>();
        Animator& a = person.addComponent<Animator>();
        a.setController(controller);
        a.SetFloat("Forward", static_cast<float>(i % 5) * 0.25f);  // idle to run, blends in between
        if (i % 7 == 0)
            a.SetBool("Running", true);
        animators.push_back(&a);
    }
    auto& service = *scene.service<AnimationService>();
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 30 == 0)  // a few fights start and fade every half second
            animators[static_cast<std::size_t>(frame % state.range(0))]->SetTrigger("TriggerAttack");
        service.animate(scene, 1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(animateTown)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvel
