#pragma once
// Background music: one track at a time on the audio source of its object.
// Asking again for the track that plays keeps it going, so walking between two
// areas with the same track does not restart it; a track that starts is a
// "music" event of the gameplay trace. A scene singleton; spawn
// volumes and the player's death reach it through instance(). Uses created,
// started.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace torvel {

class AudioSource;

class MyBgmManager final : public SceneSingleton<MyBgmManager> {
public:
    AudioClipRef field;
    AudioClipRef battle;
    AudioClipRef battleBoss;
    AudioClipRef gameOver;

    void PlayBgm(const AudioClipRef& clip);
    void PlayField() { PlayBgm(field); }
    void PlayBattle() { PlayBgm(battle); }
    void PlayBattleBoss() { PlayBgm(battleBoss); }
    void PlayGameOver() { PlayBgm(gameOver); }

protected:
    void started() override;

private:
    AudioSource* Audio();
    void TakeAudio();

    Ref<AudioSource> m_audio;  // this scene's: a static one would play another scene's music
};

} // namespace torvel
