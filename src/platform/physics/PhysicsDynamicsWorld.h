#pragma once
// Bullet's discrete world with two changes: one step of exactly the given
// length (stepSimulation works from an accumulated float time, and may step
// once, twice or not at all for the same length), and
// islands made of touching bodies (ContactIslandManager), so that a body at
// rest sleeps while others pass near it, and islands handed to the solver by
// IslandSolveCallback, which finds each island's joints without a scan. It
// also keeps a roster of its objects on the layers queries asked about.
#include "platform/physics/ContactIslandManager.h"
#include "platform/physics/IslandSolveCallback.h"
#include "platform/physics/LayerRoster.h"

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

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

    // Forces added before the call act over the step and are cleared after.
    void stepOnce(btScalar step)
    {
        saveKinematicState(step);
        applyGravity();
        internalSingleStepSimulation(step);
        synchronizeMotionStates();
        clearForces();
    }

    // Bullet's solve, step for step, with our island callback in place of its own.
    void solveConstraints(btContactSolverInfo& solverInfo) override;

    // Bodies come in through the first and leave through one of the others.
    void addCollisionObject(btCollisionObject* object, int filterGroup, int filterMask) override
    {
        btDiscreteDynamicsWorld::addCollisionObject(object, filterGroup, filterMask);
        m_roster.entered(*object);
    }
    void removeCollisionObject(btCollisionObject* object) override
    {
        m_roster.left(*object);
        btDiscreteDynamicsWorld::removeCollisionObject(object);
    }
    void removeRigidBody(btRigidBody* body) override
    {
        m_roster.left(*body);
        btDiscreteDynamicsWorld::removeRigidBody(body);
    }

    LayerRoster& roster() { return m_roster; }

private:
    IslandSolveCallback m_islandSolve;
    LayerRoster m_roster;
};

} // namespace torvel
