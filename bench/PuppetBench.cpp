// Twenty active puppets, the most the town keeps awake at once, stepped two
// ways: through our scene (each puppet pinned to a moving pose, its pose mapped
// back onto the bones, the frame's hooks) and as plain Bullet with the same
// bodies, shapes, joint limits and ignored self-collisions, driven the same
// way: every step each body's velocities are set by the same pin and muscle
// arithmetic (MuscleDrive) toward the same walking pose, so both stand and
// swing their limbs. The pose repeats every kPoseCycle steps; the plain world
// replays the targets our puppets read from it over one cycle, so it pays for
// the pull but not for posing bones. A third way knocks ours out and times
// them once they lie asleep.
#include "platform/anim/HumanoidRig.h"
#include "platform/core/DataPaths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/MuscleDrive.h"
#include "platform/puppet/MuscleLayout.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/Scene.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace torvel {
namespace {

constexpr int kPuppets = 20;
constexpr float kStep = 0.02f;
constexpr long kPoseCycle = 32;  // steps of one walking swing
constexpr float kGravityY = -9.81f;

btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion bt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }

struct OurPuppets {
    Scene scene;
    std::vector<HumanoidRig*> rigs;
    std::vector<RagdollPuppet*> puppets;

    OurPuppets()
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
        for (int i = 0; i < kPuppets; ++i) {
            SceneObject& root = scene.createObject("Person" + std::to_string(i));
            root.transform().setPosition({static_cast<float>(i % 5) * 2.0f, 0, static_cast<float>(i / 5) * 2.0f});
            SceneObject& body = scene.createObject("Body", &root);
            body.setActive(false);
            HumanoidRig& rig = body.addComponent<HumanoidRig>();
            rig.showBody = false;
            body.setActive(true);
            SceneObject& puppetObject = scene.createObject("Puppet", &root);
            puppetObject.setActive(false);
            RagdollPuppet& puppet = puppetObject.addComponent<RagdollPuppet>();
            puppet.targetRoot = body.ref();
            puppetObject.addComponent<PuppetBehaviour>();
            puppetObject.setActive(true);
            rigs.push_back(&rig);
            puppets.push_back(&puppet);
        }
        scene.runFrames(5, kStep);
    }

    // Something for the pins to chase: arms and legs swing as in a walk.
    void pose(long n)
    {
        const float phase = static_cast<float>(n % kPoseCycle) / static_cast<float>(kPoseCycle);
        const float swing = 30.0f * std::sin(phase * 2.0f * glm::pi<float>());
        for (HumanoidRig* rig : rigs) {
            rig->bone(HumanBodyBones::LeftUpperLeg)->setLocalRotation(quatFromEulerDegrees({-swing, 0, 0}));
            rig->bone(HumanBodyBones::RightUpperLeg)->setLocalRotation(quatFromEulerDegrees({swing, 0, 0}));
            rig->bone(HumanBodyBones::LeftUpperArm)->setLocalRotation(quatFromEulerDegrees({swing, 0, -6}));
            rig->bone(HumanBodyBones::RightUpperArm)->setLocalRotation(quatFromEulerDegrees({-swing, 0, 6}));
        }
    }

    void step(long n)
    {
        pose(n);
        scene.runFrame(kStep);
    }
};

// One plain body and where the pull takes it at each step of the pose cycle.
struct PlainPinned {
    btRigidBody* body = nullptr;
    float pinWeight = 0.0f;
    float muscleWeight = 0.0f;
    std::array<Vec3, kPoseCycle> positions{};
    std::array<Quat, kPoseCycle> rotations{};
};

Vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat quat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct PlainRagdolls {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    std::unique_ptr<btCollisionObject> ground = std::make_unique<btCollisionObject>();
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<PlainPinned> pinned;
    std::vector<btRigidBody*> hips;

    // Copies the bodies, shapes and joints of our puppets as they stand.
    explicit PlainRagdolls(const OurPuppets& ours)
    {
        world.setGravity(btVector3(0, kGravityY, 0));
        world.getSimulationIslandManager()->setSplitIslands(false);
        ground->setCollisionShape(&groundShape);
        ground->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(ground.get());
        for (const RagdollPuppet* puppet : ours.puppets) {
            std::vector<btRigidBody*> own;
            for (const Muscle& m : puppet->muscles()) {
                own.push_back(&addBody(m));
                pinned.push_back({own.back(), puppet->effectivePinWeight(), puppet->effectiveMuscleWeight()});
            }
            hips.push_back(own.front());
            for (std::size_t i = 0; i < puppet->muscles().size(); ++i)
                if (const Muscle& m = puppet->muscles()[i]; m.parent >= 0)
                    addJoint(*own[static_cast<std::size_t>(m.parent)], *own[i], m);
            // As ours: a puppet's parts pass through each other.
            for (btRigidBody* a : own)
                for (btRigidBody* b : own)
                    if (a != b)
                        a->setIgnoreCollisionCheck(b, true);
        }
    }
    ~PlainRagdolls()
    {
        for (auto& j : joints)
            world.removeConstraint(j.get());
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        world.removeCollisionObject(ground.get());
    }

    btRigidBody& addBody(const Muscle& m)
    {
        const Collider& c = *m.collider;
        std::unique_ptr<btConvexShape> convex;
        if (const auto* box = dynamic_cast<const BoxCollider*>(&c))
            convex = std::make_unique<btBoxShape>(bt(box->size * 0.5f));
        else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c))
            convex = std::make_unique<btCapsuleShape>(capsule->radius, capsule->height - 2.0f * capsule->radius);
        else
            convex = std::make_unique<btSphereShape>(static_cast<const SphereCollider&>(c).radius);
        auto compound = std::make_unique<btCompoundShape>();
        compound->addChildShape(btTransform(btQuaternion::getIdentity(), bt(c.center)), convex.get());
        const float mass = m.body->mass;
        btVector3 inertia;
        compound->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        const Transform& t = m.object->transform();
        info.m_startWorldTransform = btTransform(bt(t.rotation()), bt(t.position()));
        info.m_linearDamping = m.body->drag;
        info.m_angularDamping = m.body->angularDrag;
        auto body = std::make_unique<btRigidBody>(info);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(convex));
        shapes.push_back(std::move(compound));
        bodies.push_back(std::move(body));
        return *bodies.back();
    }

    void addJoint(btRigidBody& parent, btRigidBody& child, const Muscle& m)
    {
        const ConfigurableJoint& j = *m.joint;
        const btTransform ownFrame = btTransform::getIdentity();
        const btTransform parentFrame = parent.getWorldTransform().inverse() * child.getWorldTransform();
        auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(parent, child, parentFrame, ownFrame);
        joint->setLinearLowerLimit(btVector3(0, 0, 0));
        joint->setLinearUpperLimit(btVector3(0, 0, 0));
        const float y = glm::radians(j.angularYLimit);
        const float z = glm::radians(j.angularZLimit);
        joint->setAngularLowerLimit(btVector3(glm::radians(j.lowAngularXLimit), -y, -z));
        joint->setAngularUpperLimit(btVector3(glm::radians(j.highAngularXLimit), y, z));
        world.addConstraint(joint.get(), true);
        joints.push_back(std::move(joint));
    }

    // Our puppets' targets over one pose cycle, from step `first` on, as
    // they read them from the posed bones.
    void recordTargets(OurPuppets& ours, long first)
    {
        for (long n = first; n < first + kPoseCycle; ++n) {
            ours.step(n);
            std::size_t k = 0;
            for (const RagdollPuppet* puppet : ours.puppets)
                for (const Muscle& m : puppet->muscles()) {
                    pinned[k].positions[static_cast<std::size_t>(n % kPoseCycle)] = m.targetPosition;
                    pinned[k].rotations[static_cast<std::size_t>(n % kPoseCycle)] = m.targetRotation;
                    ++k;
                }
        }
    }

    void pull(long n)
    {
        const auto phase = static_cast<std::size_t>(n % kPoseCycle);
        const Vec3 gravity(0.0f, kGravityY, 0.0f);
        for (PlainPinned& p : pinned) {
            const btTransform& at = p.body->getWorldTransform();
            const Vec3 velocity = MuscleDrive::pinVelocity(vec(at.getOrigin()), vec(p.body->getLinearVelocity()),
                                                           p.positions[phase], gravity, p.pinWeight, kStep);
            const Vec3 turn = MuscleDrive::muscleAngularVelocity(quat(at.getRotation()), vec(p.body->getAngularVelocity()),
                                                                 p.rotations[phase], p.muscleWeight, kStep);
            p.body->setLinearVelocity(bt(velocity));
            p.body->setAngularVelocity(bt(turn));
        }
    }

    void step(long n)
    {
        pull(n);
        world.stepSimulation(kStep, 1, kStep);
    }
};

// Mean height of the hips over the ground at the end: both sides must stand
// (about a metre), or one of them does less work.
double meanHipsHeight(const std::vector<float>& heights)
{
    double sum = 0.0;
    for (float h : heights)
        sum += h;
    return heights.empty() ? 0.0 : sum / static_cast<double>(heights.size());
}

void BM_PuppetsOurLayer(benchmark::State& state)
{
    OurPuppets ours;
    long n = 0;
    for (int i = 0; i < 100; ++i)
        ours.step(n++);
    for (auto _ : state)
        ours.step(n++);
    state.SetItemsProcessed(state.iterations() * kPuppets);
    std::vector<float> heights;
    for (const RagdollPuppet* puppet : ours.puppets)
        if (const RigidBody* body = puppet->muscles().front().body.get())
            heights.push_back(body->position().y);
    state.counters["hips_height"] = meanHipsHeight(heights);
}

void BM_PuppetsPlainBullet(benchmark::State& state)
{
    OurPuppets ours;
    PlainRagdolls plain(ours);
    plain.recordTargets(ours, 0);
    long n = 0;
    for (int i = 0; i < 100; ++i)  // as ours: under way, standing on the pins
        plain.step(n++);
    for (auto _ : state)
        plain.step(n++);
    state.SetItemsProcessed(state.iterations() * kPuppets);
    std::vector<float> heights;
    for (const btRigidBody* body : plain.hips)
        heights.push_back(body->getWorldTransform().getOrigin().y());
    state.counters["hips_height"] = meanHipsHeight(heights);
}

// The same puppets knocked out and come to rest: asleep, they should cost a
// small part of what the same bodies cost awake.
void BM_PuppetsLimpAtRest(benchmark::State& state)
{
    OurPuppets ours;
    for (RagdollPuppet* puppet : ours.puppets)
        puppet->Kill();
    long n = 0;
    for (; n < 300; ++n)  // six seconds to fall, lie still and fall asleep
        ours.scene.runFrame(kStep);
    for (auto _ : state)
        ours.scene.runFrame(kStep);
    int asleep = 0;
    for (const RagdollPuppet* puppet : ours.puppets)
        for (const Muscle& m : puppet->muscles())
            asleep += m.body->isSleeping() ? 1 : 0;
    state.counters["asleep_bodies"] = asleep;
    state.SetItemsProcessed(state.iterations() * kPuppets);
}

BENCHMARK(BM_PuppetsPlainBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PuppetsOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PuppetsLimpAtRest)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace torvel
