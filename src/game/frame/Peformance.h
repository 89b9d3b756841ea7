#pragma once
// Sets the platform's target frame rate from the scene. Uses created.
#include "platform/scene/Component.h"

namespace torvel {

class Peformance final : public Component {
public:
    int targetFrameRate = 30;

protected:
    void created() override;
};

} // namespace torvel
