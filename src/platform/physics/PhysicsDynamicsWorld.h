#pragma once
// Bullet's discrete world with one addition: a step of exactly n sub-steps of a
// given length. stepSimulation works from an accumulated float time, and
// 0.02 / 5 sub-steps can come out as four with a remainder carried over.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace torvel {

class PhysicsDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    // Forces added before the call act over all sub-steps and are cleared after.
    void stepExactly(btScalar subStep, int subSteps)
    {
        saveKinematicState(subStep * btScalar(subSteps));
        applyGravity();
        for (int i = 0; i < subSteps; ++i) {
            internalSingleStepSimulation(subStep);
            synchronizeMotionStates();
        }
        clearForces();
    }
};

} // namespace torvel
