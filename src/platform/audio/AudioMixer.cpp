/*
 * Turns the voices that sources hold into start, update and stop calls on one device. Each render
 * chooses the ears, pushes the voices of the active sources and stamps their ids in m_onDevice
 * with the frame number; ids with an older stamp are then stopped. A source therefore silences a
 * voice by dropping it, and restarts one by giving it a new id.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/AppContext.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace torvel {
namespace {

// Lets a voice due at this very moment begin despite rounding in the clock's sums.
constexpr double kStartEpsilon = 1e-9;

// Dead references are cleared on the way, and a source switched off and on again stays listed
// once.
template <class T>
void addOnce(std::vector<Ref<T>>& list, Ref<T> item)
{
    std::erase_if(list, [](const Ref<T>& r) { return r.empty(); });
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(std::move(item));
}

} // namespace

AudioMixer::AudioMixer(std::unique_ptr<AudioDevice> device) : m_device(std::move(device))
{
    // m_device is never null after this, so the other methods use it unchecked.
    if (!m_device)
        m_device = std::make_unique<NullAudioDevice>();
}

std::unique_ptr<AudioDevice> AudioMixer::openDevice(bool headless)
{
    if (headless)
        return std::make_unique<NullAudioDevice>();
    return SdlAudioDevice::openOrNull();
}

NullAudioDevice* AudioMixer::nullDevice() { return dynamic_cast<NullAudioDevice*>(m_device.get()); }

void AudioMixer::addSource(Ref<AudioSource> source) { addOnce(m_sources, std::move(source)); }

// The newest at the front: a listener switched on (a car's, as its driver
// gets in) takes over from the camera's, which hears again once it is off.
void AudioMixer::addListener(Ref<AudioListener> listener)
{
    std::erase_if(m_listeners, [&](const Ref<AudioListener>& r) { return r.empty() || r == listener; });
    m_listeners.insert(m_listeners.begin(), std::move(listener));
}

void AudioMixer::render(Scene& scene)
{
    if (!m_searched)
        findExisting(scene);
    ++m_frame;
    const double now = scene.clock().exactRealtime();
    const Ears ears = currentEars();
    std::erase_if(m_sources, [](const Ref<AudioSource>& r) { return r.empty(); });
    // An inactive source is passed over but stays listed; its voices keep their old stamp and are
    // stopped below.
    for (const Ref<AudioSource>& ref : m_sources)
        if (AudioSource* source = ref.get(); source && source->isActiveAndEnabled())
            pushSource(*source, ears, now);
    // What was not pushed this frame has ended, stopped, or lost its source.
    for (auto it = m_onDevice.begin(); it != m_onDevice.end();) {
        if (it->second == m_frame) {
            ++it;
            continue;
        }
        m_device->stop(it->first);
        it = m_onDevice.erase(it);
    }
}

// Inactive components are left out, as their own enabled() will add them later. Those that joined
// already are not listed twice. Each listener found goes to the front, so the last one found is
// the one heard from.
void AudioMixer::findExisting(Scene& scene)
{
    m_searched = true;
    for (AudioSource* s : scene.findObjectsOfType<AudioSource>())
        if (s->isActiveAndEnabled())
            addSource(s->ref<AudioSource>());
    for (AudioListener* l : scene.findObjectsOfType<AudioListener>())
        if (l->isActiveAndEnabled())
            addListener(l->ref<AudioListener>());
}

// The first active listener wins. With none, the default Ears has present false, which makes
// pushSource play everything flat and centred.
AudioMixer::Ears AudioMixer::currentEars()
{
    std::erase_if(m_listeners, [](const Ref<AudioListener>& r) { return r.empty(); });
    for (const Ref<AudioListener>& ref : m_listeners)
        if (AudioListener* l = ref.get(); l && l->isActiveAndEnabled())
            return Ears{true, l->transform().position(), l->transform().right()};
    return Ears{};
}

// Read again for every voice on each frame, so a changed setting reaches sounds that are already
// playing. Master 0.5 and effects 0.8 give 0.4.
float AudioMixer::playerVolume(const AudioSource& source)
{
    const AppContext::Volumes& v = AppContext::current().volumes;
    return v.master * (source.isMusic() ? v.music : v.effects);
}

void AudioMixer::pushSource(AudioSource& source, const Ears& ears, double now)
{
    const Vec3 position = source.transform().position();
    // Without a listener nothing is positional: the source is heard as flat.
    const float blend = ears.present ? source.spatialBlend() : 0.0f;
    const float distance = glm::length(position - ears.position);
    const float spatial =
        AudioAttenuation::gain(source.rolloff(), blend, distance, source.minDistance(), source.maxDistance());
    const float pan = AudioAttenuation::pan(blend, position - ears.position, ears.right);
    for (const SourceVoice& voice : source.voices()) {
        if (voice.startTime > now + kStartEpsilon)
            continue;  // a delayed play that has not begun
        // Kept apart from gain because the device's record wants the level before distance and the
        // player's settings. Source volume 0.5, scale 0.8, spatial 0.5 and player volume 1 give
        // volume 0.4 and gain 0.2.
        const float volume = source.volume() * voice.volumeScale;
        const float gain = volume * spatial * playerVolume(source);
        // A new id is inserted and must be started; a known one only gets a fresh stamp and an
        // update.
        auto [entry, fresh] = m_onDevice.try_emplace(voice.id, m_frame);
        entry->second = m_frame;
        if (!fresh) {
            m_device->update(voice.id, gain, pan);
            continue;
        }
        // The offset keeps a voice in step with the scene's clock: one that began 0.25 s before
        // its first push starts 0.25 s into the clip.
        m_device->start(voice.id, VoiceStart{voice.clip, gain, pan, voice.loop, now - voice.startTime, volume,
                                             position, voice.startTime, voice.oneShot});
    }
}

} // namespace torvel
