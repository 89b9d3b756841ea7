#pragma once
// The game's one-shot sounds (hits, voices, money) played through one door,
// so the gameplay trace hears each of them as a "sound" event: the root of
// the object that sounds it and the clip's name. An empty clip plays nothing
// and is no event.
#include "platform/audio/AudioClip.h"

namespace torvel {

class AudioSource;

class TracedSound {
public:
    static void playOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale = 1.0f);
};

} // namespace torvel
