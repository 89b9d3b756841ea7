#pragma once
// Stacks the shown children of its object from the top: each child's UiRect
// is placed `spacing` canvas units below the one before, starting at `start`,
// so a list whose entries are copies of one template (challenge entries) reads
// as rows. Hidden children take no row. Placed in lateTick, after the game has
// added or removed entries in tick and before the canvas draws. Uses lateTick.
#include "platform/scene/Component.h"

namespace torvel {

class UiVerticalLayout final : public Component {
public:
    Vec2 start{0.0f, 0.0f};
    float spacing = 48.0f;

    void arrange();

protected:
    void lateTick() override { arrange(); }
};

} // namespace torvel
