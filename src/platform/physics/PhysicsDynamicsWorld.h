#pragma once
// Bullet's discrete world with two changes: a step of exactly n sub-steps of
// a given length (stepSimulation works from an accumulated float time, and
// 0.02 / 5 sub-steps can come out as four with a remainder carried over), and
// islands made of touching bodies (ContactIslandManager), so that a body at
// rest sleeps while others pass near it, and islands handed to the solver by
// IslandSolveCallback, which finds each island's joints without a scan.
#include "platform/physics/ContactIslandManager.h"
#include "platform/physics/IslandSolveCallback.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <new>

namespace torvel {

class PhysicsDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    PhysicsDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                         btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_islandSolve(*solver, *dispatcher)
    {
        // The base made its own and frees whatever it owns in its destructor
        // by the same aligned allocator.
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(ContactIslandManager), 16)) ContactIslandManager();
        m_ownsIslandManager = true;
    }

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

    // Bullet's solve, step for step, with our island callback in place of its own.
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    IslandSolveCallback m_islandSolve;
};

} // namespace torvel
