/*
 * Registers the station marker as a component type with no fields or operations.
 */
#include "game/transport/TrainStation.h"

#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredTrainStation = ComponentType<TrainStation>("TrainStation");
}
} // namespace torvel
