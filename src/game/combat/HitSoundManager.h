#pragma once
// The one shared player of material hit sounds, on the scene object named
// "HitSoundManager". A prop that strikes something asks it for the sound of
// the struck object's material, which is read from that object's tag (glass,
// rock, fabric, metal, body parts, anything else). Uses started.
#include "platform/audio/AudioClip.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class AudioSource;

class HitSoundManager final : public Component {
public:
    static constexpr const char* kObjectName = "HitSoundManager";

    // Designer fields.
    AudioClipRef hitSe_Normal;
    AudioClipRef hitSe_Glass;
    AudioClipRef hitSe_Rock;
    AudioClipRef hitSe_Fabric;
    AudioClipRef hitSe_Metal;
    AudioClipRef hitSe_HumanParts;

    void PlaySound(const std::string& tag);
    // The clip PlaySound plays for that tag; may be empty.
    const AudioClipRef& ClipFor(const std::string& tag) const;

    // The one on the scene object of that name, or nothing.
    static HitSoundManager* find(Scene& scene);

protected:
    void started() override;

private:
    Ref<AudioSource> m_audio;
};

} // namespace torvel
