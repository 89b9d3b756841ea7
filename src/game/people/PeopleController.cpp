/*
 * Registers a PersonController variant that leaves all per-frame work to its base.
 */
#include "game/people/PeopleController.h"

#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredPeopleController = ComponentType<PeopleController>("PeopleController")
                            .base<PersonController>()
                            .field("DestroyIntoGoal", &PeopleController::DestroyIntoGoal);
}

void PeopleController::started()
{
    PersonController::started();
    // Set after the base start, this replaces any walkSpeed from scene data.
    walkSpeed = kWalkSpeed;
}

void PeopleController::tick() { PersonController::tick(); }

} // namespace torvel
