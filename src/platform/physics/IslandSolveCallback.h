#pragma once
// Hands each simulation island to the constraint solver with its joints,
// batching small islands together exactly as Bullet's own island callback
// does, so the solver sees the same groups in the same order. Bullet's
// callback scans the whole sorted joint list for every island to find that
// island's joints; with many resting ragdolls that is islands times joints a
// step. The joints are sorted by island, so a binary search finds the same
// run. An island whose bodies ask more solver iterations than the world's
// count (a body's user index 2) is solved alone with the most they ask; not
// split, the one group gets the most any body asks. Manifolds without points
// are not handed on. Used by
// PhysicsDynamicsWorld::solveConstraints.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <vector>

class btCollisionObject;
class btConstraintSolver;
class btDispatcher;
class btIDebugDraw;
class btPersistentManifold;
class btTypedConstraint;
struct btContactSolverInfo;

namespace torvel {

class IslandSolveCallback final : public btSimulationIslandManager::IslandCallback {
public:
    IslandSolveCallback(btConstraintSolver& solver, btDispatcher& dispatcher) : m_solver(solver), m_dispatcher(dispatcher)
    {
    }

    // The island a joint is solved with, as Bullet reckons it: body A's, unless
    // A is static or kinematic.
    static int islandOf(const btTypedConstraint& joint);

    // `sorted` must stay sorted by islandOf until the last flush.
    void setup(btContactSolverInfo& info, btTypedConstraint** sorted, int count, btIDebugDraw* drawer);
    void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                       int islandId) override;
    // Solves what small islands left waiting for a fuller batch.
    void flush();

private:
    struct JointRun {
        btTypedConstraint** first = nullptr;
        int count = 0;
    };

    JointRun jointsOf(int islandId) const;
    void keepTouching(btPersistentManifold** manifolds, int numManifolds);
    static int iterationsAskedBy(btCollisionObject* const* bodies, int count);
    // With the world's count, or `iterations` where that is more.
    void solve(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
               btTypedConstraint** joints, int numJoints, int iterations);

    btConstraintSolver& m_solver;
    btDispatcher& m_dispatcher;
    btContactSolverInfo* m_info = nullptr;
    btTypedConstraint** m_sorted = nullptr;
    int m_count = 0;
    btIDebugDraw* m_drawer = nullptr;
    std::vector<btCollisionObject*> m_bodies;
    std::vector<btPersistentManifold*> m_manifolds;
    std::vector<btTypedConstraint*> m_joints;
    int m_batchSize = 0;
    std::vector<btPersistentManifold*> m_touching;  // this island's manifolds with points
};

} // namespace torvel
