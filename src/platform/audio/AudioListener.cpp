/*
 * Hands the listener to the scene's AudioMixer when enabled; if there is none yet, the mixer's
 * first-frame search finds it.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {
const auto registeredAudioListener = ComponentType<AudioListener>("AudioListener");
}

void AudioListener::enabled()
{
    if (auto* mixer = scene().service<AudioMixer>())
        mixer->addListener(ref<AudioListener>());
}

} // namespace torvel
