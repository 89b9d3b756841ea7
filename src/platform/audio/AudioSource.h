#pragma once
// A sound emitter on a scene object. It keeps its own playing state on the
// scene's real-time clock, so whether it plays is known with or without a
// device: a voice plays for its clip's length from the moment it was started
// (or for ever when looping). Audio is not slowed by the game's time scale, as
// a speaker is not. The AudioMixer reads the voices each frame and drives the
// device. Uses enabled (plays when playOnAwake, joins the mixer), disabled
// (stops: a hidden object falls silent) and tick (a temporary source from
// PlayClipAtPoint removes its object once it is done).
#include "platform/audio/AudioAttenuation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

#include <vector>

namespace torvel {

struct SourceVoice {
    VoiceId id = 0;
    AudioClipRef clip;
    double startTime = 0.0;  // scene real time; later than now while delayed
    float volumeScale = 1.0f;
    bool loop = false;
    bool oneShot = false;
};

class AudioSource final : public Component {
public:
    static constexpr const char* kOneShotObjectName = "One shot audio";

    // Designer fields, and the registration that names them for scene data.
    static bool registerType();

    const AudioClipRef& clip() const { return m_clip; }
    // Changing the clip stops the clip that was playing or waiting to play.
    void setClip(AudioClipRef clip);
    float volume() const { return m_volume; }
    void setVolume(float volume);
    // Music follows the player's music volume, every other source the effects volume.
    bool isMusic() const { return m_music; }
    void setMusic(bool music) { m_music = music; }
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    bool playOnAwake() const { return m_playOnAwake; }
    void setPlayOnAwake(bool on) { m_playOnAwake = on; }
    float spatialBlend() const { return m_spatialBlend; }
    void setSpatialBlend(float blend);
    float minDistance() const { return m_minDistance; }
    float maxDistance() const { return m_maxDistance; }
    void setDistances(float minDistance, float maxDistance);
    AudioRolloff rolloff() const { return m_rolloff; }
    void setRolloff(AudioRolloff rolloff) { m_rolloff = rolloff; }

    // Plays the clip from its start, cutting the clip's earlier play.
    void Play();
    // Plays the clip after `seconds` of real time; replaces an earlier play
    // or a play still waiting.
    void PlayDelayed(float seconds);
    // Plays `clip` once over whatever else this source plays; the factor
    // multiplies the source volume.
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // While the clip or any one-shot sounds, and while a delayed play waits.
    bool isPlaying() const;
    // Seconds into the clip's current play; 0 when it does not play.
    float time() const;

    // A temporary positional source at `position` that plays `clip` once at
    // `volume` and goes with its object when done. Empty for an empty clip.
    static Ref<AudioSource> PlayClipAtPoint(Scene& scene, const AudioClipRef& clip, const Vec3& position,
                                            float volume = 1.0f);

    // The voices still sounding or waiting; ended ones are dropped first.
    const std::vector<SourceVoice>& voices();

protected:
    void enabled() override;
    void disabled() override;
    void tick() override;

private:
    double now() const;
    void startMain(double startTime);
    void dropEnded();
    const SourceVoice* mainVoice() const;
    static bool hasEnded(const SourceVoice& voice, double now);
    static VoiceId nextVoiceId();

    AudioClipRef m_clip;
    float m_volume = 1.0f;
    bool m_music = false;
    bool m_loop = false;
    bool m_playOnAwake = false;
    float m_spatialBlend = 0.0f;  // flat unless the designer places it in the world
    float m_minDistance = 1.0f;
    float m_maxDistance = 500.0f;
    AudioRolloff m_rolloff = AudioRolloff::Inverse;

    std::vector<SourceVoice> m_voices;  // the clip's play (at most one) and one-shots
    bool m_removeWhenDone = false;      // a PlayClipAtPoint source
};

} // namespace torvel
