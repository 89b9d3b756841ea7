#pragma once
// The designer fields every collider type shares, registered on each concrete
// type: static initialisers of different files run in no fixed order, so a
// registered base could still be missing when a derived type registers.
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentType.h"

namespace torvel {

template <class T>
ComponentType<T> withColliderFields(ComponentType<T> type)
{
    type.field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("friction", &Collider::friction)
        .field("bounciness", &Collider::bounciness);
    return type;
}

} // namespace torvel
