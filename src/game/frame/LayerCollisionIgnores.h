#pragma once
// Switches off physical collisions between layers when created: for every layer
// whose bit is set in `layer` and every layer whose bit is set in `ignores`,
// the pair is switched off in the physics world's layer collision matrix.
// Nothing switches them on again. Uses created.
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class LayerCollisionIgnores final : public Component {
public:
    std::int32_t layer = 0;    // layer mask, bit n for layer n
    std::int32_t ignores = 0;  // layer mask

protected:
    void created() override;
};

} // namespace torvel
