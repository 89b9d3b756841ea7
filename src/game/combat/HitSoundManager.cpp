/*
 * Maps an object's tag to an impact sound and plays it on its own audio source. Callers get the
 * component through the static find() and call PlaySound(), which has ClipFor() choose the clip
 * and plays it on the source cached by started(). Until started() has run there is no source and
 * PlaySound() stays silent.
 */
#include "game/combat/HitSoundManager.h"

#include "game/frame/TracedSound.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <array>
#include <utility>

namespace torvel {
namespace {

const auto registeredHitSoundManager = ComponentType<HitSoundManager>("HitSoundManager")
                            .field("hitSe_Normal", &HitSoundManager::hitSe_Normal)
                            .field("hitSe_Glass", &HitSoundManager::hitSe_Glass)
                            .field("hitSe_Rock", &HitSoundManager::hitSe_Rock)
                            .field("hitSe_Fabric", &HitSoundManager::hitSe_Fabric)
                            .field("hitSe_Metal", &HitSoundManager::hitSe_Metal)
                            .field("hitSe_HumanParts", &HitSoundManager::hitSe_HumanParts)
                            .operation("PlaySound", &HitSoundManager::PlaySound);

} // namespace

void HitSoundManager::started()
{
    AudioSource* audio = required(object().getComponent<AudioSource>(), "AudioSource on its object");
    m_audio = audio ? audio->ref<AudioSource>() : Ref<AudioSource>();
    // Props find the player by this name; elsewhere it would never be asked.
    if (object().name() != kObjectName)
        reportUnresolved(std::string("its object named \"") + kObjectName + "\", where props look for it");
}

// Searches by name on every call and caches nothing. The result is null when no object has the
// name or the one found lacks this component, so callers must check it.
HitSoundManager* HitSoundManager::find(Scene& scene)
{
    SceneObject* holder = scene.find(kObjectName, true);
    return holder ? holder->getComponent<HitSoundManager>() : nullptr;
}

// Case-sensitive substring tests, first match wins: a tag naming two
// materials sounds as the earlier one in this list.
const AudioClipRef& HitSoundManager::ClipFor(const std::string& tag) const
{
    // "Breakable_Glass_Metal" gives the glass clip, while "breakable_glass" matches nothing. The
    // table holds pointers to the fields, so the returned reference outlives this local array.
    const std::array<std::pair<const char*, const AudioClipRef*>, 5> materials{{
        {"_Glass", &hitSe_Glass},
        {"_Rock", &hitSe_Rock},
        {"_Fabric", &hitSe_Fabric},
        {"_Metal", &hitSe_Metal},
        {"HumanParts", &hitSe_HumanParts},
    }};
    for (const auto& [marker, clip] : materials)
        if (tag.find(marker) != std::string::npos)
            return *clip;
    // Reached by any tag without a marker, the empty tag included.
    return hitSe_Normal;
}

void HitSoundManager::PlaySound(const std::string& tag)
{
    const AudioClipRef& clip = ClipFor(tag);
    // A matched material whose clip is unset stays silent; it does not fall back to hitSe_Normal.
    if (AudioSource* audio = m_audio.get(); audio && clip)
        TracedSound::playOneShot(*audio, clip);
}

} // namespace torvel
