/*
 * Plays a clip once and then records it in the trace of the source's scene; without a clip it
 * returns before doing either.
 */
#include "game/frame/TracedSound.h"

#include "game/frame/GameplayEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {

void TracedSound::playOneShot(AudioSource& source, const AudioClipRef& clip, float volumeScale)
{
    if (!clip)
        return;
    source.PlayOneShot(clip, volumeScale);
    GameplayTrace::event(source.scene(), GameplayEvents::kSound)
        .object(GameplayEvents::kWho, source.object().root())
        .text("clip", clip->name());
}

} // namespace torvel
