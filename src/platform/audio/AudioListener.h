#pragma once
// The ears of the scene, usually on the camera: positional sources are heard
// from its world position and panned by its right-hand direction. With
// several, the AudioMixer uses the first that is active. Uses enabled (joins
// the mixer).
#include "platform/scene/Component.h"

namespace torvel {

class AudioListener final : public Component {
protected:
    void enabled() override;
};

} // namespace torvel
