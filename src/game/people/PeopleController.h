#pragma once
// The town's walking PersonController: the same states and voices, at a walking
// speed of 6. DestroyIntoGoal is a designer flag kept for the scene. Uses
// started, tick.
#include "game/people/PersonController.h"

namespace torvel {

class PeopleController final : public PersonController {
public:
    static constexpr float kWalkSpeed = 6.0f;

    bool DestroyIntoGoal = false;

protected:
    void started() override;
    void tick() override;
};

} // namespace torvel
