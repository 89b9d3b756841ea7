/*
 * Keeps a list of voices, each a clip with a start time on the scene's real clock, and works out
 * from those times what is playing. At most one is the main voice, begun by Play or PlayDelayed;
 * the others are one-shots that may overlap. Nothing here calls the device: the mixer reads
 * voices(), starts ids it has not seen and stops those that are gone. Changing the list is thus
 * all that playing and stopping take.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

// Rounding may leave the elapsed time a hair short of the clip's length; the voice still counts as
// ended.
constexpr double kTimeEpsilon = 1e-9;

const bool registeredAudioSource = AudioSource::registerType();

} // namespace

bool AudioSource::registerType()
{
    registerEnum<AudioRolloff>("AudioRolloff", {{"Inverse", 0}, {"Linear", 1}});
    ComponentType<AudioSource>("AudioSource")
        .field("clip", &AudioSource::m_clip)
        .field("volume", &AudioSource::m_volume)
        .field("loop", &AudioSource::m_loop)
        .field("playOnAwake", &AudioSource::m_playOnAwake)
        .field("spatialBlend", &AudioSource::m_spatialBlend)
        .field("minDistance", &AudioSource::m_minDistance)
        .field("maxDistance", &AudioSource::m_maxDistance)
        .field("rolloff", &AudioSource::m_rolloff)
        .operation("Play", &AudioSource::Play)
        .operation("Stop", &AudioSource::Stop);
    // The value only gives registeredAudioSource an initialiser, which is what makes the
    // registration run.
    return true;
}

// Runs at each enabling, so playOnAwake restarts the clip every time the source is switched on
// again. Without a mixer the voice still runs by the clock, unheard.
void AudioSource::enabled()
{
    if (auto* mixer = scene().service<AudioMixer>())
        mixer->addSource(ref<AudioSource>());
    if (m_playOnAwake)
        Play();
}

void AudioSource::disabled() { Stop(); }

// A delayed voice that has not begun counts as playing, so the object is not removed too early.
void AudioSource::tick()
{
    if (m_removeWhenDone && !isPlaying())
        scene().remove(object());
}

void AudioSource::setClip(AudioClipRef clip)
{
    if (clip == m_clip)
        return;
    // Only the main voice is cut, and the new clip waits for Play; one-shots hold their own clip
    // and carry on.
    std::erase_if(m_voices, [](const SourceVoice& v) { return !v.oneShot; });
    m_clip = std::move(clip);
}

void AudioSource::setVolume(float volume) { m_volume = std::clamp(volume, 0.0f, 1.0f); }

void AudioSource::setLoop(bool loop)
{
    if (loop == m_loop)
        return;
    m_loop = loop;
    auto main = std::find_if(m_voices.begin(), m_voices.end(), [](const SourceVoice& v) { return !v.oneShot; });
    if (main == m_voices.end())
        return;
    const double length = main->clip->length();
    // A 2 s clip looping for 5 s is 1 s into its third pass. Switched to no loop, its start moves
    // to 1 s ago and it ends in 1 s; with the old start it would count as ended at once.
    const double elapsed = now() - main->startTime;
    // Looping off lets the current pass finish; the device voice is replaced
    // (new id) since a device cannot change its mind about looping.
    if (!loop && elapsed > 0.0 && length > 0.0)
        main->startTime = now() - std::fmod(elapsed, length);
    main->loop = loop;
    // On its next render the mixer starts the new id at the position given by startTime and stops
    // the old one.
    main->id = nextVoiceId();
}

void AudioSource::setSpatialBlend(float blend) { m_spatialBlend = std::clamp(blend, 0.0f, 1.0f); }

// The far distance is never below the near one: 5 and 3 become 5 and 5.
void AudioSource::setDistances(float minDistance, float maxDistance)
{
    m_minDistance = std::max(0.0f, minDistance);
    m_maxDistance = std::max(m_minDistance, maxDistance);
}

void AudioSource::Play() { startMain(now()); }

void AudioSource::PlayDelayed(float seconds) { startMain(now() + std::max(0.0f, seconds)); }

void AudioSource::PlayOneShot(const AudioClipRef& clip, float volumeScale)
{
    if (!clip)
        return;
    // Keeps the list from growing when no mixer is there to call voices().
    dropEnded();
    m_voices.push_back(SourceVoice{nextVoiceId(), clip, now(), std::max(0.0f, volumeScale), false, true});
}

void AudioSource::Stop() { m_voices.clear(); }

bool AudioSource::isPlaying() const
{
    const double t = now();
    return std::any_of(m_voices.begin(), m_voices.end(), [t](const SourceVoice& v) { return !hasEnded(v, t); });
}

float AudioSource::time() const
{
    const SourceVoice* main = mainVoice();
    if (!main || hasEnded(*main, now()))
        return 0.0f;
    // Negative while a delayed play is still waiting, which reads as 0.
    const double elapsed = std::max(0.0, now() - main->startTime);
    const double length = main->clip->length();
    return static_cast<float>(main->loop && length > 0.0 ? std::fmod(elapsed, length) : std::min(elapsed, length));
}

// Makes an object with a fully positional source that tick() removes once the clip has ended.
// Without a clip no object is made and the reference is empty.
Ref<AudioSource> AudioSource::PlayClipAtPoint(Scene& scene, const AudioClipRef& clip, const Vec3& position,
                                              float volume)
{
    if (!clip)
        return {};
    SceneObject& object = scene.createObject(kOneShotObjectName);
    object.transform().setPosition(position);
    AudioSource& source = object.addComponent<AudioSource>();
    source.m_clip = clip;
    source.setVolume(volume);
    source.setSpatialBlend(1.0f);
    source.m_removeWhenDone = true;
    source.Play();
    return source.ref<AudioSource>();
}

// Ended voices go first, so the mixer is not handed one to start or update. The result is the live
// list: playing or stopping during a walk over it would invalidate the iteration.
const std::vector<SourceVoice>& AudioSource::voices()
{
    dropEnded();
    return m_voices;
}

double AudioSource::now() const { return scene().clock().exactRealtime(); }

void AudioSource::startMain(double startTime)
{
    // Done before the clip check and at the time of the call, so Play without a clip acts as a
    // stop for the main voice, and PlayDelayed silences it at once instead of when the delay is
    // over.
    std::erase_if(m_voices, [](const SourceVoice& v) { return !v.oneShot; });
    if (!m_clip)
        return;
    m_voices.push_back(SourceVoice{nextVoiceId(), m_clip, startTime, 1.0f, m_loop, false});
}

void AudioSource::dropEnded()
{
    const double t = now();
    std::erase_if(m_voices, [t](const SourceVoice& v) { return hasEnded(v, t); });
}

// The pointer leads into m_voices and holds only until that list changes.
const SourceVoice* AudioSource::mainVoice() const
{
    auto it = std::find_if(m_voices.begin(), m_voices.end(), [](const SourceVoice& v) { return !v.oneShot; });
    return it == m_voices.end() ? nullptr : &*it;
}

// A looping voice never ends. A 2 s clip started at 10 ends at 12; before its start the difference
// is negative, so it has not ended.
bool AudioSource::hasEnded(const SourceVoice& voice, double now)
{
    return !voice.loop && now - voice.startTime >= voice.clip->length() - kTimeEpsilon;
}

// One counter serves all sources, because the mixer tells voices apart by id alone.
VoiceId AudioSource::nextVoiceId()
{
    static VoiceId next = 0;  // game thread only; ids are never reused
    return ++next;
}

} // namespace torvel
