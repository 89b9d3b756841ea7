// One scene stepped two ways: through our physics layer (components, pose sync,
// trigger and contact events, layer-masked ray casts) and through plain Bullet
// set up the way its samples do (triggers as no-response objects, overlaps read
// from the manifolds). 200 dynamic spheres, 50 trigger volumes, 1,000 rays a step.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace torvel {
namespace {

constexpr int kBodies = 200;
constexpr int kTriggers = 50;
constexpr int kRays = 1000;
constexpr float kStep = 0.02f;
constexpr int kKicksPerStep = 4;  // keeps part of the pile awake, the same in both

Vec3 bodyAt(int i) { return {float(i % 20) * 1.5f - 15.0f, 1.0f + float(i / 20) * 0.8f, float(i / 20 % 10) * 1.5f - 7.5f}; }
Vec3 triggerAt(int i) { return {float(i % 10) * 3.0f - 15.0f, 1.0f, float(i / 10) * 3.0f - 7.5f}; }
Vec3 rayFrom(int i) { return {float(i % 40) * 0.75f - 15.0f, 10.0f, float(i / 40) * 0.6f - 7.5f}; }

struct OurScene {
    Scene scene;
    std::vector<RigidBody*> bodies;

    OurScene()
    {
        SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < kTriggers; ++i) {
            SceneObject& t = scene.createObject("Trigger");
            t.transform().setPosition(triggerAt(i));
            auto& c = t.addComponent<BoxCollider>();
            c.size = {2.5f, 2.0f, 2.5f};
            c.isTrigger = true;
        }
        for (int i = 0; i < kBodies; ++i) {
            SceneObject& b = scene.createObject("Body");
            b.transform().setPosition(bodyAt(i));
            b.addComponent<SphereCollider>().radius = 0.3f;
            bodies.push_back(&b.addComponent<RigidBody>());
        }
    }
    void step(long n)
    {
        PhysicsWorld& world = PhysicsWorld::of(scene);
        int hits = 0;
        for (int r = 0; r < kRays; ++r)
            hits += world.raycast(rayFrom(r), {0, -1, 0}, 20.0f).has_value();
        benchmark::DoNotOptimize(hits);
        for (int k = 0; k < kKicksPerStep; ++k)
            bodies[static_cast<std::size_t>((n * kKicksPerStep + k) % kBodies)]->addForce({0, 3, 0}, ForceMode::VelocityChange);
        world.physicsStep(scene, kStep);
    }
};

struct PlainBullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btBoxShape triggerShape{btVector3(1.25f, 1.0f, 1.25f)};
    btSphereShape sphere{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    PlainBullet()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        addStatic(groundShape, btVector3(0, -0.5f, 0), 0);
        for (int i = 0; i < kTriggers; ++i) {
            const Vec3 p = triggerAt(i);
            addStatic(triggerShape, btVector3(p.x, p.y, p.z), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        btVector3 inertia;
        sphere.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kBodies; ++i) {
            const Vec3 p = bodyAt(i);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    ~PlainBullet()
    {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
    void addStatic(btCollisionShape& shape, const btVector3& at, int flags)
    {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        o->setCollisionFlags(o->getCollisionFlags() | flags);
        world.addCollisionObject(o.get());
        statics.push_back(std::move(o));
    }
    void step(long n)
    {
        int hits = 0;
        for (int r = 0; r < kRays; ++r) {
            const Vec3 f = rayFrom(r);
            const btVector3 from(f.x, f.y, f.z);
            const btVector3 to = from - btVector3(0, 20, 0);
            btCollisionWorld::ClosestRayResultCallback ray(from, to);
            world.rayTest(from, to, ray);
            hits += ray.hasHit();
        }
        benchmark::DoNotOptimize(hits);
        for (int k = 0; k < kKicksPerStep; ++k) {
            btRigidBody& b = *bodies[static_cast<std::size_t>((n * kKicksPerStep + k) % kBodies)];
            b.applyCentralImpulse(btVector3(0, 3, 0));
            b.activate();
        }
        world.stepSimulation(kStep, 1, kStep);
        int overlaps = 0;  // what a plain user reads to know who is in a trigger
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0 && (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse()))
                ++overlaps;
        }
        benchmark::DoNotOptimize(overlaps);
    }
};

template <class World>
void stepScene(benchmark::State& state)
{
    World world;
    long n = 0;
    for (int i = 0; i < 100; ++i)  // let the pile land first
        world.step(n++);
    for (auto _ : state)
        world.step(n++);
}

void BM_StepOurLayer(benchmark::State& state) { stepScene<OurScene>(state); }
void BM_StepPlainBullet(benchmark::State& state) { stepScene<PlainBullet>(state); }

BENCHMARK(BM_StepPlainBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StepOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace torvel
