#include "platform/physics/IslandSolveCallback.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/ConstraintSolver/btConstraintSolver.h>
#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <algorithm>

namespace torvel {

namespace {

template <typename T>
T** firstOrNull(std::vector<T*>& items)
{
    return items.empty() ? nullptr : items.data();
}

} // namespace

int IslandSolveCallback::islandOf(const btTypedConstraint& joint)
{
    const int a = joint.getRigidBodyA().getIslandTag();
    return a >= 0 ? a : joint.getRigidBodyB().getIslandTag();
}

void IslandSolveCallback::setup(btContactSolverInfo& info, btTypedConstraint** sorted, int count, btIDebugDraw* drawer)
{
    m_info = &info;
    m_sorted = sorted;
    m_count = count;
    m_drawer = drawer;
    m_bodies.clear();
    m_manifolds.clear();
    m_joints.clear();
    m_batchSize = 0;
}

void IslandSolveCallback::processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, int islandId)
{
    keepTouching(manifolds, numManifolds);
    btPersistentManifold** touching = firstOrNull(m_touching);
    const int numTouching = static_cast<int>(m_touching.size());
    const int asked = iterationsAskedBy(bodies, numBodies);
    if (islandId < 0) {  // islands not split: everything in one go
        solve(bodies, numBodies, touching, numTouching, m_sorted, m_count, asked);
        return;
    }
    const JointRun joints = jointsOf(islandId);
    if (asked > m_info->m_numIterations) {
        // Alone, so the rest keep the world's count; islands share nothing the
        // solver reads, so how the others are batched changes none of them.
        flush();
        solve(bodies, numBodies, touching, numTouching, joints.first, joints.count, asked);
        return;
    }
    if (m_info->m_minimumSolverBatchSize <= 1) {
        solve(bodies, numBodies, touching, numTouching, joints.first, joints.count, 0);
        return;
    }
    m_bodies.insert(m_bodies.end(), bodies, bodies + numBodies);
    m_manifolds.insert(m_manifolds.end(), m_touching.begin(), m_touching.end());
    m_joints.insert(m_joints.end(), joints.first, joints.first + joints.count);
    // Counted as Bullet counts them, empty manifolds too, to batch as it does.
    m_batchSize += joints.count + numManifolds;
    if (m_batchSize > m_info->m_minimumSolverBatchSize)
        flush();
}

// A manifold without points gives the solver nothing to solve, yet the solver
// takes in both its bodies and writes their velocities back with the step's
// forces added. Bodies that only came near are islands of their own, so the
// other island's body would be handed its gravity a second time.
void IslandSolveCallback::keepTouching(btPersistentManifold** manifolds, int numManifolds)
{
    m_touching.clear();
    for (int i = 0; i < numManifolds; ++i)
        if (manifolds[i]->getNumContacts() > 0)
            m_touching.push_back(manifolds[i]);
}

void IslandSolveCallback::flush()
{
    solve(firstOrNull(m_bodies), static_cast<int>(m_bodies.size()), firstOrNull(m_manifolds),
          static_cast<int>(m_manifolds.size()), firstOrNull(m_joints), static_cast<int>(m_joints.size()), 0);
    m_bodies.clear();
    m_manifolds.clear();
    m_joints.clear();
    m_batchSize = 0;
}

int IslandSolveCallback::iterationsAskedBy(btCollisionObject* const* bodies, int count)
{
    int most = 0;
    for (int i = 0; i < count; ++i)
        most = std::max(most, bodies[i]->getUserIndex2());
    return most;
}

IslandSolveCallback::JointRun IslandSolveCallback::jointsOf(int islandId) const
{
    btTypedConstraint** const end = m_sorted + m_count;
    auto below = [](const btTypedConstraint* joint, int id) { return islandOf(*joint) < id; };
    auto above = [](int id, const btTypedConstraint* joint) { return id < islandOf(*joint); };
    btTypedConstraint** first = std::lower_bound(m_sorted, end, islandId, below);
    btTypedConstraint** last = std::upper_bound(first, end, islandId, above);
    if (first == last)
        return {};
    return {first, static_cast<int>(last - first)};
}

void IslandSolveCallback::solve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                int numManifolds, btTypedConstraint** joints, int numJoints, int iterations)
{
    if (iterations <= m_info->m_numIterations) {
        m_solver.solveGroup(bodies, numBodies, manifolds, numManifolds, joints, numJoints, *m_info, m_drawer,
                            &m_dispatcher);
        return;
    }
    btContactSolverInfo own = *m_info;
    own.m_numIterations = iterations;
    m_solver.solveGroup(bodies, numBodies, manifolds, numManifolds, joints, numJoints, own, m_drawer, &m_dispatcher);
}

} // namespace torvel
