#pragma once
// Contact sound: on every physical contact, whatever was hit, plays `sound`
// once at full volume at the object's world position on a temporary source
// of its own, so the sound carries on where it began even if the object
// moves on or goes. Uses contactBegan.
#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace torvel {

class EasySound final : public Component {
public:
    AudioClipRef sound;

    void contactBegan(const Contact& contact) override;
};

} // namespace torvel
