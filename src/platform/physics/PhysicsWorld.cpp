// The world's life and its part in the frame: building Bullet's world, the
// service hooks through which the scene tells it of objects that change or go,
// the physics step, and what the physics components ask of it directly.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/IndexedPairCache.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsDispatcher.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/VehicleRaycaster.h"
#include "platform/physics/WheelCollider.h"
#include "platform/scene/Scene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <utility>

namespace torvel {

namespace {

// Broadphase bounds are kept a little larger than the objects, so that a
// person walking a few centimetres a step goes back into the tree (and has its
// pairs looked for) every few steps instead of every step. Bullet keeps the
// margin once for the whole program, not per world: it is set once, when the
// program starts, so no world writes process-wide state.
const bool kBroadphaseMarginSet = [] {
    gDbvtMargin = 0.2f;
    return true;
}();

} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : m_scene(scene), m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<PhysicsDispatcher>(
          *m_configuration, [this](const btCollisionObject& a, const btCollisionObject& b) { onTriggerPair(a, b); })),
      m_pairCache(std::make_unique<IndexedPairCache>()),
      m_broadphase(std::make_unique<btDbvtBroadphase>(m_pairCache.get())),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_filter(std::make_unique<CollisionFilter>()),
      m_dynamics(std::make_unique<PhysicsDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get()))
{
    m_dynamics->setGravity(btVector3(0, -9.81f, 0));
    m_pairCache->filterBy(*m_filter);
    // Static colliders and resting triggers get their bounds updated when we move them.
    m_dynamics->setForceUpdateAllAabbs(false);
    // Islands are solved one by one so that the solver passes sleeping ones
    // by: solved as one, every resting ragdoll's joints and contacts cost as
    // much asleep as awake.
    m_dynamics->getSimulationIslandManager()->setSplitIslands(true);
    m_dynamics->getSolverInfo().m_numIterations = kMinSolverIterations;
}

PhysicsWorld::~PhysicsWorld()
{
    // Constraints and actions first: they point at bodies.
    for (auto& [id, joint] : m_joints) {
        dropJoint(*joint);
        if (Joint* j = joint->joint.get())
            j->m_physicsId = 0;
    }
    for (auto& [id, body] : m_bodies)
        dropVehicle(*body);
    for (auto& [id, wheel] : m_wheels)
        if (WheelCollider* w = wheel->wheel.get())
            w->m_physicsId = 0;
    for (auto& [id, collider] : m_colliders) {
        dropStandalone(*collider);
        if (Collider* c = collider->collider.get())
            c->m_physicsId = 0;
    }
    for (auto& [id, body] : m_bodies) {
        if (body->inWorld)
            m_dynamics->removeRigidBody(body->rigid.get());
        if (RigidBody* b = body->body.get())
            b->m_physicsId = 0;
    }
}

PhysicsWorld& PhysicsWorld::of(Scene& scene)
{
    if (PhysicsWorld* world = find(scene))
        return *world;
    return scene.addService<PhysicsWorld>(scene);
}

PhysicsWorld* PhysicsWorld::find(const Scene& scene) { return scene.service<PhysicsWorld>(); }

Vec3 PhysicsWorld::gravity() const { return toVec3(m_dynamics->getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g)
{
    m_dynamics->setGravity(toBt(g));
    m_builtBodies.forEach([&](BodySlot& body) { applyBodySettings(body); });
}

btRigidBody* PhysicsWorld::bulletBody(const RigidBody& body)
{
    flushPending();
    BodySlot* slot = m_builtBodies.find(body.m_physicsId, body.m_builtSlotHint);
    return slot ? slot->rigid.get() : nullptr;
}

btTypedConstraint* PhysicsWorld::bulletJoint(const Joint& joint)
{
    JointSlot* slot = slotOf(m_joints, joint.m_physicsId);
    return slot ? slot->constraint.get() : nullptr;
}

const btWheelInfo* PhysicsWorld::wheelInfo(const WheelCollider& wheel)
{
    const WheelSlot* slot = slotOf(m_wheels, wheel.m_physicsId);
    const BodySlot* body = slot ? slotOf(m_bodies, slot->bodyId) : nullptr;
    if (!body || !body->vehicle || slot->index < 0 || slot->index >= body->vehicle->vehicle->getNumWheels())
        return nullptr;
    return &body->vehicle->vehicle->getWheelInfo(slot->index);
}

void PhysicsWorld::bodySettingsChanged(RigidBody& body)
{
    if (BodySlot* slot = m_builtBodies.find(body.m_physicsId))
        applyBodySettings(*slot);
}

void PhysicsWorld::activityChanged(SceneObject& object)
{
    // The components' own enabled()/disabled() hooks do the work; this catches
    // a component that was switched off while the scene held its hooks. A
    // component added, switched on or shown hears events from now on.
    hearingMayHaveChanged();
    for (auto& c : object.components()) {
        if (c->isActiveAndEnabled())
            continue;
        if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && collider->m_physicsId)
            removeCollider(*collider);
        else if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->m_physicsId)
            removeBody(*body);
    }
}

void PhysicsWorld::componentRemoved(Component& component)
{
    if (auto* collider = dynamic_cast<Collider*>(&component))
        removeCollider(*collider);
    else if (auto* body = dynamic_cast<RigidBody*>(&component))
        removeBody(*body);
    else if (auto* joint = dynamic_cast<Joint*>(&component))
        removeJoint(*joint);
    else if (auto* wheel = dynamic_cast<WheelCollider*>(&component))
        removeWheel(*wheel);
}

void PhysicsWorld::objectRemoved(SceneObject& object)
{
    for (auto& c : object.components())
        componentRemoved(*c);
}

void PhysicsWorld::flushPending()
{
    if (m_pendingBodies.empty() && m_pendingColliders.empty() && !m_jointsPending && !m_wheelsPending &&
        !m_ignoresDirty && !m_matrixDirty && m_relayered.empty())
        return;
    const auto bodies = std::exchange(m_pendingBodies, {});
    for (std::uint32_t id : bodies)
        if (BodySlot* slot = slotOf(m_bodies, id))
            buildBody(*slot);
    const auto colliders = std::exchange(m_pendingColliders, {});
    if (!bodies.empty() || !colliders.empty())
        hearingMayHaveChanged();  // colliders built or rehomed hear through other objects
    for (std::uint32_t id : colliders)
        if (ColliderSlot* slot = slotOf(m_colliders, id))
            homeCollider(id, *slot);
    for (std::uint32_t id : bodies)
        if (BodySlot* slot = slotOf(m_bodies, id)) {
            adoptColliders(id, *slot);
            rebuildBodyShape(id, *slot);
        }
    if (m_wheelsPending)
        attachWheels();
    if (m_jointsPending)
        buildJoints();
    if (m_ignoresDirty)
        remapIgnoredProxies();
    if (m_matrixDirty)
        refreshAllProxies();
    for (std::uint32_t id : std::exchange(m_relayered, {}))
        refreshProxy(id);
    if (m_solverIterationsDirty)
        updateSolverIterations();
}

void PhysicsWorld::physicsStep(Scene&, float fixedDeltaTime)
{
    flushPending();
    syncFromScene(BoundsRefresh::LeftToTheStep);
    flushPending();  // layer changes found by the sync
    driveWheels(fixedDeltaTime);
    snapshotVelocities(fixedDeltaTime);
    m_triggerFound.clear();
    m_lastStep = fixedDeltaTime;
    m_dynamics->stepOnce(fixedDeltaTime);
    syncToScene();
    deliverEvents();
}

void PhysicsWorld::syncTransforms()
{
    flushPending();
    syncFromScene(BoundsRefresh::Now);
    flushPending();
}

} // namespace torvel
