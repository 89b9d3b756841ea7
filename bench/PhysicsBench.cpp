// One scene stepped two ways: through our physics layer (components, pose sync,
// trigger and contact events, layer-masked ray casts) and through plain Bullet
// doing the same work by hand: triggers as no-response objects whose pairs are
// settled by an overlap test in the near callback instead of a full manifold,
// and rays that pass through triggers, as ours do by default. 200 dynamic
// spheres, 50 trigger volumes, 1,000 rays a step.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

#include <btBulletDynamicsCommon.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace torvel {
namespace {

constexpr int kBodies = 200;
constexpr int kTriggers = 50;
constexpr int kRays = 1000;
constexpr float kStep = 0.02f;
// The kicks go round the bodies in turn: with 4 of 200 a step, each is kicked once in 50 steps, or
// once a second.
constexpr int kKicksPerStep = 4;  // keeps part of the pile awake, the same in both

// Ten rows of 20, each row 0.8 m higher and 1.5 m further along z than the last. Body 199 starts
// at (13.5, 8.2, 6). The gaps exceed the 0.6 m diameter, so no two start overlapping; the % 10
// matters only beyond 200 bodies.
Vec3 bodyAt(int i) { return {float(i % 20) * 1.5f - 15.0f, 1.0f + float(i / 20) * 0.8f, float(i / 20 % 10) * 1.5f - 7.5f}; }
// Ten by five boxes at 3 m spacing. At 2.5 m wide they leave 0.5 m between them, and at 2 m high
// they stand on the ground.
Vec3 triggerAt(int i) { return {float(i % 10) * 3.0f - 15.0f, 1.0f, float(i / 10) * 3.0f - 7.5f}; }
// A grid of 40 by 25 starting points at y = 10. The rays are 20 m long and point down, so they
// reach well past the ground's top at y = 0.
Vec3 rayFrom(int i) { return {float(i % 40) * 0.75f - 15.0f, 10.0f, float(i / 40) * 0.6f - 7.5f}; }

// Our side of the comparison. The scene owns the components, and bodies only borrows pointers to
// them for the kicks.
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
    // Casts rays, kicks, then steps, in the same order as the plain world, so both cast against
    // the poses left by the previous step. n is the running step number and picks the bodies to
    // kick: step 50 gives 200 % 200, back at body 0.
    void step(long n)
    {
        PhysicsWorld& world = PhysicsWorld::of(scene);
        int hits = 0;
        for (int r = 0; r < kRays; ++r)
            hits += world.raycast(rayFrom(r), {0, -1, 0}, 20.0f).has_value();
        // Keeps the compiler from dropping the ray casts, whose result is otherwise unused.
        benchmark::DoNotOptimize(hits);
        for (int k = 0; k < kKicksPerStep; ++k)
            bodies[static_cast<std::size_t>((n * kKicksPerStep + k) % kBodies)]->addForce({0, 3, 0}, ForceMode::VelocityChange);
        // Steps the physics directly instead of running a frame, so the other stages of a scene
        // frame are not timed.
        world.physicsStep(scene, kStep);
    }
};

// A sphere against a box, the one trigger pair of the scene: what our layer's
// closed form does, without the layer around it.
bool plainSphereInBox(const btCollisionObject& sphere, const btCollisionObject& box)
{
    // The casts are unchecked: they hold because the callback passes the sphere first and the box
    // second.
    const auto& shape = static_cast<const btBoxShape&>(*box.getCollisionShape());
    const btScalar radius = static_cast<const btSphereShape&>(*sphere.getCollisionShape()).getRadius();
    // Brings the sphere's centre into the box's own axes, where the closest point of the box is a
    // clamp on each axis.
    const btVector3 local = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    // Bullet keeps the box's core smaller by the collision margin, which is added back to the
    // reach below. With a half width of 1.25 and margin 0.04 the core ends at 1.21 and the reach
    // is 0.34: a centre at x = 1.5 is 0.29 away and overlaps, one at 1.6 is 0.39 away and does
    // not.
    const btVector3& half = shape.getHalfExtentsWithoutMargin();
    btVector3 inside = local;
    for (int i = 0; i < 3; ++i)
        inside[i] = std::clamp(local[i], -half[i], half[i]);
    const btScalar reach = radius + shape.getMargin();
    // A centre inside the core is left unchanged by the clamp, so its distance is 0 and it counts
    // as overlapping.
    return (local - inside).length2() <= reach * reach;
}

// Trigger pairs skip the narrowphase and are counted here; the rest go on as usual.
int plainOverlaps = 0;
// Bullet calls this for each pair whose bounding boxes overlap. It takes a bare function pointer
// with no user data, which is why the count is a variable outside PlainBullet.
void plainNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info)
{
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->hasContactResponse() && b->hasContactResponse()) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // The broadphase promises no order within a pair, so the box is looked up by shape type.
    // Static objects are not paired with each other, so a trigger only meets spheres here.
    const bool aIsBox = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
    plainOverlaps += aIsBox ? plainSphereInBox(*b, *a) : plainSphereInBox(*a, *b);
}

// The closest solid hit: triggers are passed through.
struct PlainSolidRay : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    // Asked before the ray is tested against the shape, so a refused trigger cannot shorten the
    // ray or hide what lies behind it.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object->hasContactResponse() && ClosestRayResultCallback::needsCollision(proxy);
    }
};

// The same scene by hand. The world keeps pointers to the four parts declared above it, so they
// must be declared first and outlive it.
struct PlainBullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // btBoxShape takes half extents: these are the 100 x 1 x 100 ground and, below, the 2.5 x 2 x
    // 2.5 triggers of the other scene.
    btBoxShape groundShape{btVector3(50, 0.5f, 50)};
    btBoxShape triggerShape{btVector3(1.25f, 1.0f, 1.25f)};
    btSphereShape sphere{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    PlainBullet()
    {
        // Set explicitly because Bullet's own default is -10.
        world.setGravity(btVector3(0, -9.81f, 0));
        dispatcher.setNearCallback(&plainNearCallback);
        addStatic(groundShape, btVector3(0, -0.5f, 0), 0);
        for (int i = 0; i < kTriggers; ++i) {
            const Vec3 p = triggerAt(i);
            addStatic(triggerShape, btVector3(p.x, p.y, p.z), btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        btVector3 inertia;
        // For 1 kg and 0.3 m this is 0.4 * 0.09 = 0.036 about each axis. Left at zero, Bullet
        // would treat the spheres as unable to turn, and they would slide instead of rolling.
        sphere.calculateLocalInertia(1.0f, inertia);
        for (int i = 0; i < kBodies; ++i) {
            const Vec3 p = bodyAt(i);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &sphere, inertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, p.y, p.z));
            bodies.push_back(std::make_unique<btRigidBody>(info));
            world.addRigidBody(bodies.back().get());
        }
    }
    // Members are destroyed in reverse order, bodies and statics before the world, so they are
    // taken out first and the world is not left holding dangling pointers.
    ~PlainBullet()
    {
        for (auto& b : bodies)
            world.removeRigidBody(b.get());
        for (auto& s : statics)
            world.removeCollisionObject(s.get());
    }
    // The shape is borrowed and must outlive the object; all 50 triggers share one.
    void addStatic(btCollisionShape& shape, const btVector3& at, int flags)
    {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&shape);
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        // Adds to the flags instead of replacing them, since a new collision object already
        // carries the static flag.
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
            PlainSolidRay ray(from, to);
            world.rayTest(from, to, ray);
            hits += ray.hasHit();
        }
        benchmark::DoNotOptimize(hits);
        for (int k = 0; k < kKicksPerStep; ++k) {
            btRigidBody& b = *bodies[static_cast<std::size_t>((n * kKicksPerStep + k) % kBodies)];
            b.applyCentralImpulse(btVector3(0, 3, 0));
            // An impulse alone does not wake a sleeping body in Bullet. At 1 kg, an impulse of 3
            // is the same 3 m/s as the velocity change in the other scene.
            b.activate();
        }
        plainOverlaps = 0;
        // One substep of exactly 0.02 s. With Bullet's default substep of 1/60 s and this limit of
        // one, part of each step would be dropped.
        world.stepSimulation(kStep, 1, kStep);
        benchmark::DoNotOptimize(plainOverlaps);
    }
};

// World needs a default constructor and step(long). The benchmark library may call this several
// times while it looks for an iteration count, and each call builds and settles a new world.
template <class World>
void stepScene(benchmark::State& state)
{
    World world;
    long n = 0;
    // 100 steps are 2 s of falling. n runs on into the timed loop, so the kicks continue their
    // round without a jump.
    for (int i = 0; i < 100; ++i)  // let the pile land first
        world.step(n++);
    for (auto _ : state)
        world.step(n++);
}

void BM_StepOurLayer(benchmark::State& state) { stepScene<OurScene>(state); }
void BM_StepPlainBullet(benchmark::State& state) { stepScene<PlainBullet>(state); }

// The time is fixed, not the number of steps, so the faster world is stepped more often. Compare
// the time per iteration, not the totals.
BENCHMARK(BM_StepPlainBullet)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StepOurLayer)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
} // namespace torvel
