/*
 * Fills a scene with its input, physics, navigation, animation, tween and audio services, passing
 * on the matching parts of one configuration.
 */
#include "platform/app/EngineServices.h"

#include "platform/anim/AnimationService.h"
#include "platform/audio/AudioMixer.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/tween/TweenService.h"

namespace torvel {

void installEngineServices(Scene& scene, const EngineServiceConfig& config)
{
    installInput(scene, config.input);
    scene.addService<PhysicsWorld>(scene);
    scene.addService<NavigationService>(scene, config.navigation);
    scene.addService<AnimationService>();
    scene.addService<TweenService>();
    // The mixer is added headless or not; only the device that openDevice is asked for differs.
    scene.addService<AudioMixer>(AudioMixer::openDevice(config.headless));
}

} // namespace torvel
