#pragma once
// The ears of the scene, usually on the camera: positional sources are heard
// from its world position and panned by its right-hand direction. With
// several, the AudioMixer uses the one switched on last that is still active
// (a car's while it is driven). Uses enabled (joins the mixer).
#include "platform/scene/Component.h"

namespace torvel {

class AudioListener final : public Component {
protected:
    void enabled() override;
};

} // namespace torvel
