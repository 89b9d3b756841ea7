#include "platform/physics/PhysicsDynamicsWorld.h"

#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>

namespace torvel {

namespace {

// Bullet sorts by the same key with the same quick sort, so the joints reach
// the solver in the order they always did.
struct PhysicsDynamicsWorldJointIslandOrder {
    bool operator()(const btTypedConstraint* a, const btTypedConstraint* b) const
    {
        return IslandSolveCallback::islandOf(*a) < IslandSolveCallback::islandOf(*b);
    }
};

} // namespace

void PhysicsDynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo)
{
    m_sortedConstraints.resize(m_constraints.size());
    for (int i = 0; i < m_constraints.size(); ++i)
        m_sortedConstraints[i] = m_constraints[i];
    m_sortedConstraints.quickSort(PhysicsDynamicsWorldJointIslandOrder());
    btTypedConstraint** sorted = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
    m_islandSolve.setup(solverInfo, sorted, m_sortedConstraints.size(), getDebugDrawer());
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
    m_islandManager->buildAndProcessIslands(getDispatcher(), this, &m_islandSolve);
    m_islandSolve.flush();
    m_constraintSolver->allSolved(solverInfo, m_debugDrawer);
}

} // namespace torvel
