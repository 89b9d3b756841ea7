#pragma once
// Marks a scene object as a station of the railway; the train heads for it by
// its position along z. No fields, no hooks.
#include "platform/scene/Component.h"

namespace torvel {

class TrainStation final : public Component {};

} // namespace torvel
