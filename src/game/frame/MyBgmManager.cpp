/*
 * Plays one music track at a time through the AudioSource on the same object. The four named
 * operations end in PlayBgm, which gets the source from Audio and writes a trace event only when
 * it starts a track.
 */
#include "game/frame/MyBgmManager.h"

#include "game/frame/GameplayEvents.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {
const auto registeredMyBgmManager = ComponentType<MyBgmManager>("MyBgmManager")
                            .field("field", &MyBgmManager::field)
                            .field("battle", &MyBgmManager::battle)
                            .field("battleBoss", &MyBgmManager::battleBoss)
                            .field("gameOver", &MyBgmManager::gameOver)
                            .operation("PlayField", &MyBgmManager::PlayField)
                            .operation("PlayBattle", &MyBgmManager::PlayBattle)
                            .operation("PlayBattleBoss", &MyBgmManager::PlayBattleBoss)
                            .operation("PlayGameOver", &MyBgmManager::PlayGameOver);
}

void MyBgmManager::started()
{
    TakeAudio();
    if (!m_audio)
        reportUnresolved("AudioSource on its object");
}

void MyBgmManager::PlayBgm(const AudioClipRef& clip)
{
    AudioSource* source = Audio();
    // An unset clip leaves the current track playing rather than silencing it.
    if (!clip || !source)
        return;
    // Both tests are needed: the same clip is started again if it has stopped.
    if (source->clip() == clip && source->isPlaying())
        return;
    source->setClip(clip);
    source->Play();
    GameplayTrace::event(scene(), GameplayEvents::kMusic).text("track", clip->name());
}

// A spawn volume may ask for music in the physics step of the very first
// frame, before started has run; the source on this object serves then.
AudioSource* MyBgmManager::Audio()
{
    if (!m_audio)
        TakeAudio();
    return m_audio.get();
}

// Without a source m_audio stays empty, so the next request looks again. Marking the source here
// covers both ways in, started and an early request.
void MyBgmManager::TakeAudio()
{
    if (AudioSource* source = object().getComponent<AudioSource>()) {
        source->setMusic(true);
        m_audio = source->ref<AudioSource>();
    }
}

} // namespace torvel
