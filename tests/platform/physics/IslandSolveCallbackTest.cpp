// The world's own island solve against Bullet's: the same jointed chains (some
// hanging from fixed hooks, some dropped on a floor, some left to fall asleep)
// stepped in our world and in a plain Bullet world given the same island
// manager must hand the solver the same groups and end bit for bit alike.
#include "platform/physics/ContactIslandManager.h"
#include "platform/physics/PhysicsDynamicsWorld.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btHingeConstraint.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace torvel {
namespace {

// Bullet's world with only the island manager swapped, as ours does it.
class IslandSolveCallbackTestBulletWorld final : public btDiscreteDynamicsWorld {
public:
    IslandSolveCallbackTestBulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                       btConstraintSolver* solver, btCollisionConfiguration* configuration)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration)
    {
        m_islandManager->~btSimulationIslandManager();
        btAlignedFree(m_islandManager);
        m_islandManager = new (btAlignedAlloc(sizeof(ContactIslandManager), 16)) ContactIslandManager();
    }
};

// Remembers the size of every group it is given, in order; of the manifolds,
// those with points (ours hands on no others).
class IslandSolveCallbackTestSolver final : public btSequentialImpulseConstraintSolver {
public:
    struct Group {
        int bodies, manifolds, joints;
        bool operator==(const Group&) const = default;
    };
    std::vector<Group> groups;

    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                        btTypedConstraint** joints, int numJoints, const btContactSolverInfo& info,
                        btIDebugDraw* drawer, btDispatcher* dispatcher) override
    {
        int touching = 0;
        for (int i = 0; i < numManifolds; ++i)
            touching += manifolds[i]->getNumContacts() > 0 ? 1 : 0;
        groups.push_back({numBodies, touching, numJoints});
        return btSequentialImpulseConstraintSolver::solveGroup(bodies, numBodies, manifolds, numManifolds, joints,
                                                               numJoints, info, drawer, dispatcher);
    }
};

struct IslandSolveCallbackTestCase {
    const char* name;
    bool splitIslands;
    int minimumBatch;
};

class IslandSolveCallbackTestRig {
public:
    template <typename World>
    static std::unique_ptr<IslandSolveCallbackTestRig> make(const IslandSolveCallbackTestCase& c)
    {
        auto rig = std::make_unique<IslandSolveCallbackTestRig>();
        rig->world = std::make_unique<World>(&rig->dispatcher, &rig->broadphase, &rig->solver, &rig->configuration);
        rig->world->getSimulationIslandManager()->setSplitIslands(c.splitIslands);
        rig->world->getSolverInfo().m_minimumSolverBatchSize = c.minimumBatch;
        rig->world->setGravity(btVector3(0, -9.81f, 0));
        rig->build();
        return rig;
    }

    ~IslandSolveCallbackTestRig()
    {
        for (auto& joint : joints)
            world->removeConstraint(joint.get());
        for (auto& body : bodies)
            world->removeRigidBody(body.get());
    }

    void step(int steps)
    {
        for (int i = 0; i < steps; ++i)
            world->stepSimulation(1.0f / 60.0f, 0);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    IslandSolveCallbackTestSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::vector<btRigidBody*>> chains;  // the moving links of each

private:
    btRigidBody& addBody(float mass, const btVector3& at, btCollisionShape& shape)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0)
            shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        info.m_startWorldTransform.setOrigin(at);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world->addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    void addChain(const btVector3& top, bool hooked, float spin)
    {
        btRigidBody* above = hooked ? &addBody(0, top + btVector3(0, 0.6f, 0), link) : nullptr;
        chains.emplace_back();
        for (int i = 0; i < 4; ++i) {
            btRigidBody& body = addBody(1, top - btVector3(0.3f * i, 1.2f * i, 0), link);
            chains.back().push_back(&body);
            body.setAngularVelocity(btVector3(0, spin, spin * 0.5f));
            if (above && i % 2 == 0)
                joints.push_back(std::make_unique<btPoint2PointConstraint>(*above, body, btVector3(0, -0.6f, 0),
                                                                           btVector3(0, 0.6f, 0)));
            else if (above)
                joints.push_back(std::make_unique<btHingeConstraint>(*above, body, btVector3(0, -0.6f, 0),
                                                                     btVector3(0, 0.6f, 0), btVector3(0, 0, 1),
                                                                     btVector3(0, 0, 1)));
            above = &body;
        }
    }

    void build()
    {
        addBody(0, btVector3(0, -0.5f, 0), floor);
        for (int k = 0; k < 12; ++k) {
            const float x = 6.0f * static_cast<float>(k % 4);
            const float z = 6.0f * static_cast<float>(k / 4);
            const bool hooked = k % 3 != 2;
            addChain(btVector3(x, hooked ? 8.0f : 5.0f, z), hooked, k % 4 == 0 ? 0.0f : 0.7f * static_cast<float>(k));
        }
        // Last chain first, so that the solver's sort has work to do.
        for (auto joint = joints.rbegin(); joint != joints.rend(); ++joint)
            world->addConstraint(joint->get(), true);
    }

    btBoxShape link{btVector3(0.2f, 0.5f, 0.2f)};
    btBoxShape floor{btVector3(40, 0.5f, 40)};
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
};

class IslandSolveCallbackTest : public ::testing::TestWithParam<IslandSolveCallbackTestCase> {};

TEST_P(IslandSolveCallbackTest, SolvesTheSameGroupsAsBulletAndEndsBitIdentical)
{
    auto ours = IslandSolveCallbackTestRig::make<PhysicsDynamicsWorld>(GetParam());
    auto bullets = IslandSolveCallbackTestRig::make<IslandSolveCallbackTestBulletWorld>(GetParam());
    ours->step(240);
    bullets->step(240);
    ASSERT_GE(ours->solver.groups.size(), 240u);
    EXPECT_EQ(ours->solver.groups, bullets->solver.groups);
    int sleeping = 0;
    ASSERT_EQ(ours->bodies.size(), bullets->bodies.size());
    for (std::size_t i = 0; i < ours->bodies.size(); ++i) {
        const btTransform& a = ours->bodies[i]->getWorldTransform();
        const btTransform& b = bullets->bodies[i]->getWorldTransform();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(btTransform)), 0) << "body " << i;
        const btRigidBody& body = *ours->bodies[i];
        sleeping += !body.isStaticObject() && body.getActivationState() == ISLAND_SLEEPING ? 1 : 0;
    }
    EXPECT_GT(sleeping, 0);  // islands that came to rest are passed by
}

// One chain's links ask for 60 iterations (a body's user index 2) in a world
// that solves with 10: that chain must end as in a world solving everything
// with 60, and every other chain as in one solving everything with 10, unless
// the islands are not split: then all of them get 60.
TEST_P(IslandSolveCallbackTest, AnIslandAskingMoreIterationsGetsThemAloneAndTheRestKeepTheWorlds)
{
    constexpr std::size_t kAsking = 1;
    auto ours = IslandSolveCallbackTestRig::make<PhysicsDynamicsWorld>(GetParam());
    for (btRigidBody* link : ours->chains[kAsking])
        link->setUserIndex2(60);
    auto atTen = IslandSolveCallbackTestRig::make<IslandSolveCallbackTestBulletWorld>(GetParam());
    auto atSixty = IslandSolveCallbackTestRig::make<IslandSolveCallbackTestBulletWorld>(GetParam());
    atSixty->world->getSolverInfo().m_numIterations = 60;
    for (auto* rig : {ours.get(), atTen.get(), atSixty.get()})
        rig->step(120);
    for (std::size_t c = 0; c < ours->chains.size(); ++c) {
        const bool sixty = c == kAsking || !GetParam().splitIslands;
        const auto& like = sixty ? atSixty->chains[c] : atTen->chains[c];
        for (std::size_t i = 0; i < like.size(); ++i) {
            const btTransform& a = ours->chains[c][i]->getWorldTransform();
            const btTransform& b = like[i]->getWorldTransform();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof(btTransform)), 0) << "chain " << c << " link " << i;
        }
    }
    const btTransform& ten = atTen->chains[kAsking][3]->getWorldTransform();
    const btTransform& sixty = atSixty->chains[kAsking][3]->getWorldTransform();
    EXPECT_NE(std::memcmp(&ten, &sixty, sizeof(btTransform)), 0) << "the count must make a difference here";
}

// Two boxes falling side by side, a hair apart: close enough for a contact
// manifold without points, too far to touch, so each is an island of its own.
// Each must fall exactly as a box falling alone; the empty manifold must not
// let one island's solve hand the other's box its gravity a second time.
TEST(IslandSolveCallbackAloneTest, BoxesThatDoNotTouchFallAsIfAlone)
{
    auto fall = [](int boxes) {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher{&configuration};
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        PhysicsDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_minimumSolverBatchSize = 1;  // or both share one batch
        btBoxShape shape(btVector3(0.5f, 0.5f, 0.5f));
        btVector3 inertia;
        shape.calculateLocalInertia(1, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < boxes; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &shape, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(1.03f * static_cast<float>(i), 10, 0));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
        for (int s = 0; s < 30; ++s)
            world.stepSimulation(1.0f / 60.0f, 0);
        EXPECT_EQ(dispatcher.getNumManifolds(), boxes - 1);
        std::vector<float> speeds;
        for (auto& body : bodies) {
            speeds.push_back(body->getLinearVelocity().y());
            world.removeRigidBody(body.get());
        }
        return speeds;
    };
    const float alone = fall(1)[0];
    for (float speed : fall(2))
        EXPECT_EQ(speed, alone);
}

INSTANTIATE_TEST_SUITE_P(Batching, IslandSolveCallbackTest,
                         ::testing::Values(IslandSolveCallbackTestCase{"AllInTheLastBatch", true, 128},
                                           IslandSolveCallbackTestCase{"BatchesOfAFew", true, 8},
                                           IslandSolveCallbackTestCase{"IslandByIsland", true, 1},
                                           IslandSolveCallbackTestCase{"OneGroup", false, 128}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvel
