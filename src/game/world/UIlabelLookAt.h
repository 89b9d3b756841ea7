#pragma once
// Keeps a floating label (a name or a sign above something in the world)
// turned the way the main camera faces, so it always reads face-on. With
// `ajust` the label takes the camera's x, y and w with a fixed z instead,
// normalised. The ajustX..ajustW fields are kept for scene data and not read.
// Uses tick.
#include "platform/scene/Component.h"

namespace torvel {

class UIlabelLookAt final : public Component {
public:
    bool ajust = false;
    float ajustX = 0.0f;
    float ajustY = 0.0f;
    float ajustZ = 0.0f;
    float ajustW = 0.0f;

protected:
    void tick() override;
};

} // namespace torvel
