#pragma once
// The designer fields every joint type shares, registered on each concrete type
// (static initialisers of different files run in no fixed order).
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentType.h"

namespace torvel {

template <class T>
ComponentType<T> withJointFields(ComponentType<T> type)
{
    type.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis)
        .field("secondaryAxis", &Joint::secondaryAxis)
        .field("enableCollision", &Joint::enableCollision);
    return type;
}

} // namespace torvel
