#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/ConvexOverlap.h"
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
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include <algorithm>
#include <utility>

namespace torvel {

namespace {

constexpr float kIdentityTolerance = 1e-5f;

// Broadphase bounds are kept a little larger than the objects, so that a
// person walking a few centimetres a step goes back into the tree (and has its
// pairs looked for) every few steps instead of every step. Bullet keeps the
// margin once for the whole program, not per world: it is set once, when the
// program starts, so no world writes process-wide state.
const bool kBroadphaseMarginSet = [] {
    gDbvtMargin = 0.2f;
    return true;
}();

bool isIdentity(const btTransform& t)
{
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < kIdentityTolerance * kIdentityTolerance &&
           std::abs(std::abs(q.w()) - 1.0f) < kIdentityTolerance;
}

template <class Map>
auto* slotOf(Map& map, std::uint32_t id)
{
    auto it = map.find(id);
    return it == map.end() ? nullptr : it->second.get();
}

BodySettings settingsOf(const RigidBody& body)
{
    return {body.mass, body.drag, body.angularDrag, body.useGravity, body.isKinematic, body.freezeRotation};
}

} // namespace

PhysicsWorld::PhysicsWorld(Scene& scene)
    : m_scene(scene), m_configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<PhysicsDispatcher>(
          *m_configuration, [this](const btCollisionObject& a, const btCollisionObject& b) { onTriggerPair(a, b); })),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_filter(std::make_unique<CollisionFilter>()),
      m_dynamics(std::make_unique<PhysicsDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                        m_configuration.get()))
{
    m_dynamics->setGravity(btVector3(0, -9.81f, 0));
    m_dynamics->getPairCache()->setOverlapFilterCallback(m_filter.get());
    // Static colliders and resting triggers get their bounds updated when we move them.
    m_dynamics->setForceUpdateAllAabbs(false);
    // Splitting islands costs more than it saves with many ragdolls and characters.
    m_dynamics->getSimulationIslandManager()->setSplitIslands(false);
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
    for (auto& [id, body] : m_bodies)
        if (body->rigid)
            applyBodySettings(*body);
}


void PhysicsWorld::addBody(RigidBody& body)
{
    if (body.m_physicsId)
        return;
    const std::uint32_t id = nextId();
    body.m_physicsId = id;
    auto slot = std::make_unique<BodySlot>();
    slot->body = body.ref<RigidBody>();
    m_bodies.emplace(id, std::move(slot));
    m_pendingBodies.insert(id);
}

void PhysicsWorld::removeBody(RigidBody& body)
{
    const std::uint32_t id = body.m_physicsId;
    BodySlot* slot = slotOf(m_bodies, id);
    body.m_physicsId = 0;
    if (!slot)
        return;
    m_pendingBodies.erase(id);
    for (auto& [jid, joint] : m_joints)
        if (joint->ownBody == id || joint->connectedBody == id) {
            dropJoint(*joint);
            m_jointsPending = true;
        }
    dropVehicle(*slot);
    for (std::uint32_t w : slot->wheels)
        if (WheelSlot* wheel = slotOf(m_wheels, w)) {
            wheel->bodyId = 0;
            m_wheelsPending = true;
        }
    unhomeBodyColliders(id, *slot);
    if (slot->inWorld)
        m_dynamics->removeRigidBody(slot->rigid.get());
    m_bodies.erase(id);
    updateSolverIterations();
}

void PhysicsWorld::addCollider(Collider& collider)
{
    if (collider.m_physicsId)
        return;
    const std::uint32_t id = nextId();
    collider.m_physicsId = id;
    auto slot = std::make_unique<ColliderSlot>();
    slot->collider = collider.ref<Collider>();
    m_colliders.emplace(id, std::move(slot));
    m_pendingColliders.insert(id);
}

void PhysicsWorld::removeCollider(Collider& collider)
{
    const std::uint32_t id = collider.m_physicsId;
    collider.m_physicsId = 0;
    ColliderSlot* slot = slotOf(m_colliders, id);
    if (!slot)
        return;
    m_pendingColliders.erase(id);
    detachFromBody(id, *slot);
    dropStandalone(*slot);
    forgetCollider(id);
    m_colliders.erase(id);
}

void PhysicsWorld::addJoint(Joint& joint)
{
    if (joint.m_physicsId)
        return;
    const std::uint32_t id = nextId();
    joint.m_physicsId = id;
    auto slot = std::make_unique<JointSlot>();
    slot->joint = joint.ref<Joint>();
    m_joints.emplace(id, std::move(slot));
    m_jointsPending = true;
}

void PhysicsWorld::removeJoint(Joint& joint)
{
    const std::uint32_t id = joint.m_physicsId;
    joint.m_physicsId = 0;
    if (JointSlot* slot = slotOf(m_joints, id)) {
        dropJoint(*slot);
        m_joints.erase(id);
    }
}

void PhysicsWorld::addWheel(WheelCollider& wheel)
{
    if (wheel.m_physicsId)
        return;
    const std::uint32_t id = nextId();
    wheel.m_physicsId = id;
    auto slot = std::make_unique<WheelSlot>();
    slot->wheel = wheel.ref<WheelCollider>();
    m_wheels.emplace(id, std::move(slot));
    m_wheelsPending = true;
}

void PhysicsWorld::removeWheel(WheelCollider& wheel)
{
    const std::uint32_t id = wheel.m_physicsId;
    wheel.m_physicsId = 0;
    WheelSlot* slot = slotOf(m_wheels, id);
    if (!slot)
        return;
    if (BodySlot* body = slotOf(m_bodies, slot->bodyId)) {
        std::erase(body->wheels, id);
        body->vehicleDirty = true;
        m_wheelsPending = true;
    }
    m_wheels.erase(id);
}

btRigidBody* PhysicsWorld::bulletBody(const RigidBody& body)
{
    flushPending();
    BodySlot* slot = slotOf(m_bodies, body.m_physicsId);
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
    if (BodySlot* slot = slotOf(m_bodies, body.m_physicsId); slot && slot->rigid)
        applyBodySettings(*slot);
}

void PhysicsWorld::activityChanged(SceneObject& object)
{
    // The components' own enabled()/disabled() hooks do the work; this catches
    // a component that was switched off while the scene held its hooks.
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
        rebuildIgnoredProxies();
    if (m_matrixDirty)
        refreshAllProxies();
    for (std::uint32_t id : std::exchange(m_relayered, {}))
        refreshProxy(id);
}

void PhysicsWorld::buildBody(BodySlot& slot)
{
    RigidBody* body = slot.body.get();
    if (!body)
        return;
    const WorldPose pose = worldPose(body->transform());
    slot.ownShape = std::make_unique<btEmptyShape>();
    btRigidBody::btRigidBodyConstructionInfo info(body->mass, nullptr, slot.ownShape.get());
    slot.rigid = std::make_unique<btRigidBody>(info);
    slot.rigid->setWorldTransform(pose.bt());
    slot.rigid->setInterpolationWorldTransform(pose.bt());
    slot.rigid->setUserPointer(&slot.proxy);
    slot.proxy.id = body->m_physicsId;
    slot.proxy.bodyId = body->m_physicsId;
    slot.proxy.layer = body->object().layer();
    slot.proxy.moving = true;
    slot.proxy.body = slot.body;
    slot.stamp = placementStamp(body->transform());
    slot.depth = hierarchyDepth(body->transform());
    slot.rigid->setLinearVelocity(toBt(body->m_pendingVelocity));
    slot.rigid->setAngularVelocity(toBt(body->m_pendingAngularVelocity));
}

std::uint32_t PhysicsWorld::registeredBodyAbove(const SceneObject& object) const
{
    for (const SceneObject* o = &object; o; o = o->transform().parentObject())
        for (RigidBody* body : o->getComponents<RigidBody>())
            if (body->m_physicsId && m_bodies.contains(body->m_physicsId))
                return body->m_physicsId;
    return 0;
}

void PhysicsWorld::buildCollider(std::uint32_t id, ColliderSlot& slot)
{
    Collider* collider = slot.collider.get();
    if (!collider)
        return;
    const WorldPose pose = worldPose(collider->transform());
    slot.shape = collider->makeShape(pose.scale);
    if (slot.shape) {
        slot.shape->setUserIndex(static_cast<int>(id));
    }
    slot.offset = btTransform(btQuaternion::getIdentity(), toBt(collider->center * pose.scale));
    slot.trigger = collider->isTrigger;
    slot.built = true;
}

void PhysicsWorld::homeCollider(std::uint32_t id, ColliderSlot& slot)
{
    if (!slot.built)
        buildCollider(id, slot);
    Collider* collider = slot.collider.get();
    if (!collider)
        return;
    const std::uint32_t bodyId = registeredBodyAbove(collider->object());
    BodySlot* body = slotOf(m_bodies, bodyId);
    if (body && !slot.trigger) {
        dropStandalone(slot);
        slot.bodyId = bodyId;
        body->solids.push_back(id);
        if (body->rigid && !m_pendingBodies.contains(bodyId))
            rebuildBodyShape(bodyId, *body);
        return;
    }
    makeStandalone(id, slot, body ? bodyId : 0);
}

void PhysicsWorld::makeStandalone(std::uint32_t id, ColliderSlot& slot, std::uint32_t carrierBody)
{
    dropStandalone(slot);
    slot.bodyId = carrierBody;
    Collider* collider = slot.collider.get();
    if (!collider || !slot.shape)
        return;  // nothing to collide with; still registered
    slot.proxy = PhysicsProxy{};
    slot.proxy.id = id;
    slot.proxy.bodyId = carrierBody;
    slot.proxy.layer = collider->object().layer();
    slot.proxy.layerBits = LayerMask::bit(slot.proxy.layer);
    slot.proxy.trigger = slot.trigger;
    slot.proxy.moving = carrierBody != 0;
    if (BodySlot* body = slotOf(m_bodies, carrierBody))
        slot.proxy.body = body->body;
    ColliderPart part;
    part.id = id;
    part.layer = slot.proxy.layer;
    part.trigger = slot.trigger;
    part.shape = slot.shape->isConvex() ? static_cast<const btConvexShape*>(slot.shape.get()) : nullptr;
    part.collider = slot.collider;
    slot.proxy.parts = {part};

    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(slot.shape.get());
    object->setUserPointer(&slot.proxy);
    object->setFriction(collider->friction);
    object->setRestitution(collider->bounciness);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (slot.trigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setWorldTransform(worldPose(collider->transform()).bt() * slot.offset);
    slot.stamp = placementStamp(collider->transform());
    m_dynamics->addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    // Nothing simulates it: its bounds are refreshed when we move it.
    object->setActivationState(ISLAND_SLEEPING);
    slot.standalone = std::move(object);
    m_ignoresDirty = m_ignoresDirty || !m_ignoredColliders.empty();
}

void PhysicsWorld::dropStandalone(ColliderSlot& slot)
{
    if (!slot.standalone)
        return;
    m_dynamics->removeCollisionObject(slot.standalone.get());
    slot.standalone.reset();
}

void PhysicsWorld::detachFromBody(std::uint32_t colliderId, ColliderSlot& slot)
{
    BodySlot* body = slotOf(m_bodies, slot.bodyId);
    slot.bodyId = 0;
    if (!body || std::find(body->solids.begin(), body->solids.end(), colliderId) == body->solids.end())
        return;
    std::erase(body->solids, colliderId);
    if (body->rigid)
        rebuildBodyShape(body->proxy.id, *body);
}

void PhysicsWorld::adoptColliders(std::uint32_t bodyId, BodySlot& slot)
{
    RigidBody* body = slot.body.get();
    if (!body)
        return;
    for (Collider* c : body->object().getComponentsInChildren<Collider>(true)) {
        ColliderSlot* cs = slotOf(m_colliders, c->m_physicsId);
        if (!cs || !cs->built || registeredBodyAbove(c->object()) != bodyId)
            continue;
        if (cs->trigger) {
            if (cs->bodyId != bodyId)
                makeStandalone(c->m_physicsId, *cs, bodyId);
        } else if (cs->bodyId != bodyId) {
            detachFromBody(c->m_physicsId, *cs);
            dropStandalone(*cs);
            cs->bodyId = bodyId;
            slot.solids.push_back(c->m_physicsId);
        }
    }
}

void PhysicsWorld::unhomeBodyColliders(std::uint32_t bodyId, BodySlot& slot)
{
    for (std::uint32_t id : slot.solids)
        if (ColliderSlot* c = slotOf(m_colliders, id)) {
            c->bodyId = 0;
            m_pendingColliders.insert(id);
        }
    slot.solids.clear();
    for (auto& [id, c] : m_colliders)
        if (c->trigger && c->bodyId == bodyId) {
            dropStandalone(*c);
            c->bodyId = 0;
            m_pendingColliders.insert(id);
        }
}

void PhysicsWorld::rebuildBodyShape(std::uint32_t bodyId, BodySlot& slot)
{
    RigidBody* body = slot.body.get();
    if (!body || !slot.rigid)
        return;
    if (slot.inWorld) {
        m_dynamics->removeRigidBody(slot.rigid.get());
        slot.inWorld = false;
    }
    std::sort(slot.solids.begin(), slot.solids.end());
    const btTransform bodyInverse = slot.rigid->getWorldTransform().inverse();
    std::vector<ColliderPart> parts;
    std::vector<ColliderSlot*> shaped;
    for (std::uint32_t id : slot.solids) {
        ColliderSlot* c = slotOf(m_colliders, id);
        Collider* collider = c ? c->collider.get() : nullptr;
        if (!collider || !c->shape || !c->shape->isConvex())
            continue;
        ColliderPart part;
        part.id = id;
        part.layer = collider->object().layer();
        part.shape = static_cast<const btConvexShape*>(c->shape.get());
        part.local = bodyInverse * worldPose(collider->transform()).bt() * c->offset;
        part.collider = c->collider;
        parts.push_back(part);
        shaped.push_back(c);
    }
    btCollisionShape* shape = nullptr;
    if (parts.size() == 1 && isIdentity(parts[0].local)) {
        parts[0].local = btTransform::getIdentity();
        shape = shaped[0]->shape.get();
        slot.ownShape.reset();
    } else if (parts.empty()) {
        slot.ownShape = std::make_unique<btEmptyShape>();
        shape = slot.ownShape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (std::size_t i = 0; i < parts.size(); ++i)
            compound->addChildShape(parts[i].local, shaped[i]->shape.get());
        slot.ownShape = std::move(compound);
        shape = slot.ownShape.get();
    }
    slot.rigid->setCollisionShape(shape);
    if (!shaped.empty()) {
        const Collider* first = shaped[0]->collider.get();
        slot.rigid->setFriction(first->friction);
        slot.rigid->setRestitution(first->bounciness);
    }
    slot.proxy.layerBits = 0;
    for (const ColliderPart& p : parts)
        slot.proxy.layerBits |= LayerMask::bit(p.layer);
    slot.proxy.parts = std::move(parts);
    applyBodySettings(slot);
    m_ignoresDirty = m_ignoresDirty || !m_ignoredColliders.empty();
    (void)bodyId;
}

void PhysicsWorld::applyBodySettings(BodySlot& slot)
{
    RigidBody* body = slot.body.get();
    if (!body || !slot.rigid)
        return;
    btRigidBody& rigid = *slot.rigid;
    if (slot.inWorld)
        m_dynamics->removeRigidBody(&rigid);
    const BodySettings s = settingsOf(*body);
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (s.isKinematic) {
        rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rigid.setCollisionFlags(flags);
        const btScalar mass = std::max(s.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        if (inertia.isZero())  // a body without volume still turns like a small ball
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        rigid.setMassProps(mass, inertia);
    }
    rigid.updateInertiaTensor();
    const bool gravity = s.useGravity && !s.isKinematic;
    rigid.setFlags(gravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(gravity ? m_dynamics->getGravity() : btVector3(0, 0, 0));
    rigid.setDamping(std::clamp(s.drag, 0.0f, 1.0f), std::clamp(s.angularDrag, 0.0f, 1.0f));
    rigid.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
    slot.proxy.dynamic = !s.isKinematic;
    slot.applied = s;
    m_dynamics->addRigidBody(&rigid);
    slot.inWorld = true;
    // Kinematic bodies and car chassis must never sleep: nothing would wake them.
    if (s.isKinematic || slot.vehicle)
        rigid.setActivationState(DISABLE_DEACTIVATION);
    else
        rigid.forceActivationState(ACTIVE_TAG);
    updateSolverIterations();
}

void PhysicsWorld::updateSolverIterations()
{
    int iterations = kMinSolverIterations;
    for (auto& [id, body] : m_bodies)
        if (RigidBody* b = body->body.get())
            iterations = std::max(iterations, b->solverIterations);
    m_dynamics->getSolverInfo().m_numIterations = iterations;
}

void PhysicsWorld::forgetCollider(std::uint32_t id)
{
    m_triggers.forget(id);
    m_contacts.forget(id);
    std::size_t before = m_ignoredColliders.size();
    std::erase_if(m_ignoredColliders,
                  [id](PairTracker::Key k) { return PairTracker::low(k) == id || PairTracker::high(k) == id; });
    if (m_ignoredColliders.size() != before)
        m_ignoresDirty = true;
}


void PhysicsWorld::buildJoints()
{
    m_jointsPending = false;
    for (auto& [id, slot] : m_joints) {
        Joint* joint = slot->joint.get();
        if (slot->constraint || !joint)
            continue;
        RigidBody* own = joint->object().getComponent<RigidBody>();
        BodySlot* ownSlot = own ? slotOf(m_bodies, own->m_physicsId) : nullptr;
        RigidBody* other = joint->connectedBody.get();
        BodySlot* otherSlot = other ? slotOf(m_bodies, other->m_physicsId) : nullptr;
        if (!ownSlot || !ownSlot->rigid || (other && (!otherSlot || !otherSlot->rigid))) {
            m_jointsPending = true;  // waits for its bodies
            continue;
        }
        const WorldPose pose = worldPose(joint->transform());
        const btTransform ownFrame(toBt(joint->frameRotation()), toBt(joint->anchor * pose.scale));
        const btTransform worldFrame = ownSlot->rigid->getWorldTransform() * ownFrame;
        btRigidBody& connected = otherSlot ? *otherSlot->rigid : btTypedConstraint::getFixedBody();
        const btTransform connectedFrame =
            otherSlot ? otherSlot->rigid->getWorldTransform().inverse() * worldFrame : worldFrame;
        slot->constraint = joint->makeConstraint(*ownSlot->rigid, connected, ownFrame, connectedFrame);
        slot->ownBody = own->m_physicsId;
        slot->connectedBody = other ? other->m_physicsId : 0;
        m_dynamics->addConstraint(slot->constraint.get(), !joint->enableCollision);
        ownSlot->rigid->activate(true);
    }
}

void PhysicsWorld::dropJoint(JointSlot& slot)
{
    if (!slot.constraint)
        return;
    m_dynamics->removeConstraint(slot.constraint.get());
    slot.constraint.reset();
    for (std::uint32_t b : {slot.ownBody, slot.connectedBody})
        if (BodySlot* body = slotOf(m_bodies, b); body && body->rigid)
            body->rigid->activate(true);
}

void PhysicsWorld::attachWheels()
{
    m_wheelsPending = false;
    for (auto& [id, slot] : m_wheels) {
        WheelCollider* wheel = slot->wheel.get();
        if (!wheel || slot->bodyId)
            continue;
        const std::uint32_t bodyId = registeredBodyAbove(wheel->object());
        BodySlot* body = slotOf(m_bodies, bodyId);
        if (!body || !body->rigid) {
            m_wheelsPending = true;
            continue;
        }
        slot->bodyId = bodyId;
        body->wheels.push_back(id);
        body->vehicleDirty = true;
    }
    for (auto& [id, body] : m_bodies)
        if (body->vehicleDirty)
            rebuildVehicle(*body);
}

void PhysicsWorld::rebuildVehicle(BodySlot& slot)
{
    dropVehicle(slot);
    slot.vehicleDirty = false;
    std::sort(slot.wheels.begin(), slot.wheels.end());
    if (slot.wheels.empty() || !slot.rigid)
        return;
    auto vehicle = std::make_unique<VehicleSlot>();
    vehicle->raycaster = std::make_unique<VehicleRaycaster>(*m_dynamics, *slot.rigid, *m_filter);
    vehicle->vehicle = std::make_unique<btRaycastVehicle>(vehicle->tuning, slot.rigid.get(), vehicle->raycaster.get());
    btRaycastVehicle& v = *vehicle->vehicle;
    v.setCoordinateSystem(0, 1, 2);
    const btTransform bodyInverse = slot.rigid->getWorldTransform().inverse();
    int index = 0;
    for (std::uint32_t id : slot.wheels) {
        WheelSlot* ws = slotOf(m_wheels, id);
        WheelCollider* wheel = ws ? ws->wheel.get() : nullptr;
        if (!wheel)
            continue;
        const btVector3 at = bodyInverse * toBt(worldPose(wheel->transform()).position);
        btWheelInfo& info = v.addWheel(at, btVector3(0, -1, 0), btVector3(-1, 0, 0), wheel->suspensionDistance,
                                       wheel->radius, vehicle->tuning, at.z() > 0);
        info.m_maxSuspensionTravelCm = wheel->suspensionDistance * 100.0f;
        info.m_maxSuspensionForce = 1e7f;
        info.m_rollInfluence = 0.2f;
        ws->index = index++;
    }
    v.resetSuspension();
    placeWheels(v);
    m_dynamics->addAction(&v);
    slot.vehicle = std::move(vehicle);
    slot.rigid->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::dropVehicle(BodySlot& slot)
{
    if (!slot.vehicle)
        return;
    m_dynamics->removeAction(slot.vehicle->vehicle.get());
    slot.vehicle.reset();
    if (slot.rigid && !slot.applied.isKinematic)
        slot.rigid->forceActivationState(ACTIVE_TAG);
}


void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore)
{
    if (m_filter->layersCollide(a, b) == !ignore)
        return;
    m_filter->setLayersCollide(a, b, !ignore);
    m_matrixDirty = true;
}

bool PhysicsWorld::layersCollide(int a, int b) const { return m_filter->layersCollide(a, b); }

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore)
{
    if (!a.m_physicsId || !b.m_physicsId || a.m_physicsId == b.m_physicsId)
        return;
    const PairTracker::Key key = PairTracker::key(a.m_physicsId, b.m_physicsId);
    const bool changed = ignore ? m_ignoredColliders.insert(key).second : m_ignoredColliders.erase(key) > 0;
    m_ignoresDirty = m_ignoresDirty || changed;
}

bool PhysicsWorld::isCollisionIgnored(const Collider& a, const Collider& b) const
{
    return a.m_physicsId && b.m_physicsId &&
           m_ignoredColliders.contains(PairTracker::key(a.m_physicsId, b.m_physicsId));
}

std::uint32_t PhysicsWorld::proxyIdOf(std::uint32_t colliderId) const
{
    const auto it = m_colliders.find(colliderId);
    if (it == m_colliders.end())
        return 0;
    const ColliderSlot& c = *it->second;
    return c.standalone ? colliderId : (c.trigger ? 0 : c.bodyId);
}

void PhysicsWorld::rebuildIgnoredProxies()
{
    m_ignoresDirty = false;
    CollisionFilter::ProxyPairs pairs;
    for (PairTracker::Key k : m_ignoredColliders) {
        const std::uint32_t a = proxyIdOf(PairTracker::low(k));
        const std::uint32_t b = proxyIdOf(PairTracker::high(k));
        if (a && b && a != b)
            pairs.insert(CollisionFilter::key(a, b));
    }
    const CollisionFilter::ProxyPairs before = m_filter->replaceIgnoredProxies(std::move(pairs));
    // Only the pairs whose verdict changed are judged again: refreshing every
    // proxy walks the whole pair cache once per proxy, which made each person
    // spawned into a busy town cost more than the one before.
    std::vector<std::uint64_t> nowIgnored;
    std::vector<std::uint64_t> nowAllowed;
    for (std::uint64_t key : m_filter->ignoredProxies())
        if (!before.contains(key))
            nowIgnored.push_back(key);
    for (std::uint64_t key : before)
        if (!m_filter->ignoredProxies().contains(key))
            nowAllowed.push_back(key);
    std::sort(nowIgnored.begin(), nowIgnored.end());
    std::sort(nowAllowed.begin(), nowAllowed.end());
    for (std::uint64_t key : nowIgnored)
        dropBroadphasePair(PairTracker::low(key), PairTracker::high(key));
    for (std::uint64_t key : nowAllowed)
        refreshProxy(PairTracker::low(key));
}

btCollisionObject* PhysicsWorld::collisionObjectOf(std::uint32_t proxyId) const
{
    if (const auto c = m_colliders.find(proxyId); c != m_colliders.end())
        return c->second->standalone.get();
    if (const auto b = m_bodies.find(proxyId); b != m_bodies.end() && b->second->inWorld)
        return b->second->rigid.get();
    return nullptr;
}

void PhysicsWorld::dropBroadphasePair(std::uint32_t a, std::uint32_t b)
{
    btCollisionObject* objectA = collisionObjectOf(a);
    btCollisionObject* objectB = collisionObjectOf(b);
    if (!objectA || !objectB || !objectA->getBroadphaseHandle() || !objectB->getBroadphaseHandle())
        return;
    m_dynamics->getPairCache()->removeOverlappingPair(objectA->getBroadphaseHandle(), objectB->getBroadphaseHandle(),
                                                      m_dispatcher.get());
}

void PhysicsWorld::refreshProxy(std::uint32_t id)
{
    if (btCollisionObject* object = collisionObjectOf(id); object && object->getBroadphaseHandle())
        m_dynamics->refreshBroadphaseProxy(object);
}

void PhysicsWorld::refreshAllProxies()
{
    m_matrixDirty = false;
    auto& objects = m_dynamics->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i)
        if (objects[i]->getBroadphaseHandle())
            m_dynamics->refreshBroadphaseProxy(objects[i]);
}


void PhysicsWorld::physicsStep(Scene&, float fixedDeltaTime)
{
    flushPending();
    syncFromScene(BoundsRefresh::LeftToTheStep);
    flushPending();  // layer changes found by the sync
    const int substeps = wheelSubsteps();
    const float subStep = fixedDeltaTime / static_cast<float>(substeps);
    applyWheelInputs(subStep);
    snapshotVelocities(fixedDeltaTime);
    m_triggerFound.clear();
    m_lastStep = fixedDeltaTime;
    m_dynamics->stepExactly(subStep, substeps);
    syncToScene();
    deliverEvents();
}

void PhysicsWorld::syncTransforms()
{
    flushPending();
    syncFromScene(BoundsRefresh::Now);
    flushPending();
}

void PhysicsWorld::syncFromScene(BoundsRefresh bounds)
{
    for (auto& [id, body] : m_bodies)
        syncBodyFromScene(*body, bounds);
    for (auto& [id, collider] : m_colliders)
        if (collider->standalone)
            syncColliderFromScene(*collider);
}

void PhysicsWorld::syncBodyFromScene(BodySlot& slot, BoundsRefresh bounds)
{
    RigidBody* body = slot.body.get();
    if (!body || !slot.rigid)
        return;
    if (!(settingsOf(*body) == slot.applied))
        applyBodySettings(slot);
    if (body->object().layer() != slot.proxy.layer) {
        slot.proxy.layer = body->object().layer();
        m_relayered.push_back(slot.proxy.id);
    }
    const std::uint64_t stamp = placementStamp(body->transform());
    if (stamp == slot.stamp)
        return;
    // Game code moved it: a kinematic body sweeps there (Bullet derives its
    // velocity from the move), a dynamic one is teleported.
    const btTransform t = worldPose(body->transform()).bt();
    slot.rigid->setWorldTransform(t);
    if (!slot.applied.isKinematic) {
        slot.rigid->setInterpolationWorldTransform(t);
        slot.rigid->activate(true);
    }
    // The step refreshes the bounds of every awake body itself; doing it here
    // too puts each walking person into the broadphase tree twice a step.
    if (bounds == BoundsRefresh::Now)
        m_dynamics->updateSingleAabb(slot.rigid.get());
    slot.stamp = stamp;
    slot.depth = hierarchyDepth(body->transform());
}

void PhysicsWorld::syncColliderFromScene(ColliderSlot& slot)
{
    Collider* collider = slot.collider.get();
    if (!collider)
        return;
    if (collider->object().layer() != slot.proxy.layer) {
        slot.proxy.layer = collider->object().layer();
        slot.proxy.layerBits = LayerMask::bit(slot.proxy.layer);
        for (ColliderPart& p : slot.proxy.parts)
            p.layer = slot.proxy.layer;
        m_relayered.push_back(slot.proxy.id);
    }
    const std::uint64_t stamp = placementStamp(collider->transform());
    if (stamp == slot.stamp)
        return;
    slot.standalone->setWorldTransform(worldPose(collider->transform()).bt() * slot.offset);
    m_dynamics->updateSingleAabb(slot.standalone.get());
    slot.stamp = stamp;
}

int PhysicsWorld::wheelSubsteps() const
{
    int steps = 1;
    for (auto& [id, body] : m_bodies) {
        if (!body->vehicle || body->wheels.empty())
            continue;
        const float speed = body->rigid->getLinearVelocity().length();
        for (std::uint32_t w : body->wheels)
            if (const auto it = m_wheels.find(w); it != m_wheels.end())
                if (const WheelCollider* wheel = it->second->wheel.get())
                    steps = std::max(steps, wheel->substepsAt(speed));
    }
    return steps;
}

void PhysicsWorld::applyWheelInputs(float subStep)
{
    for (auto& [id, body] : m_bodies) {
        if (!body->vehicle)
            continue;
        btRaycastVehicle& v = *body->vehicle->vehicle;
        const float mass = std::max(body->applied.mass, 1e-3f);
        for (std::uint32_t w : body->wheels) {
            WheelSlot* ws = slotOf(m_wheels, w);
            WheelCollider* wheel = ws ? ws->wheel.get() : nullptr;
            if (!wheel || ws->index < 0 || ws->index >= v.getNumWheels())
                continue;
            btWheelInfo& info = v.getWheelInfo(ws->index);
            // Bullet's suspension works per unit of chassis mass.
            info.m_suspensionStiffness = wheel->suspensionSpring / mass;
            info.m_wheelsDampingCompression = wheel->suspensionDamper / mass;
            info.m_wheelsDampingRelaxation = wheel->suspensionDamper / mass;
            info.m_frictionSlip = wheel->friction;
            const float radius = std::max(wheel->radius, 0.01f);
            // The vehicle reads a brake as the largest impulse per sub-step,
            // and ignores it on a wheel with engine force.
            const float brake = std::max(wheel->brakeTorque, 0.0f) / radius * subStep;
            v.setBrake(brake, ws->index);
            v.applyEngineForce(brake > 0.0f ? 0.0f : wheel->motorTorque / radius, ws->index);
            v.setSteeringValue(glm::radians(wheel->steerAngle), ws->index);
        }
    }
}

void PhysicsWorld::snapshotVelocities(float dt)
{
    const btVector3 g = m_dynamics->getGravity() * dt;
    for (auto& [id, body] : m_bodies) {
        if (!body->rigid)
            continue;
        const bool falls = !body->applied.isKinematic && body->applied.useGravity;
        body->preLinear = body->rigid->getLinearVelocity() + (falls ? g : btVector3(0, 0, 0));
        body->preAngular = body->rigid->getAngularVelocity();
    }
}

void PhysicsWorld::syncToScene()
{
    std::vector<BodySlot*> moved;
    for (auto& [id, body] : m_bodies)
        if (body->rigid && body->inWorld && !body->applied.isKinematic && body->rigid->isActive() && body->body)
            moved.push_back(body.get());
    // Parents first: writing a parent moves the objects under it.
    std::stable_sort(moved.begin(), moved.end(), [](BodySlot* a, BodySlot* b) { return a->depth < b->depth; });
    for (BodySlot* body : moved) {
        const btTransform& t = body->rigid->getWorldTransform();
        body->body->transform().setPositionAndRotation(toVec3(t.getOrigin()), toQuat(t.getRotation()));
    }
    for (BodySlot* body : moved)
        body->stamp = placementStamp(body->body->transform());
    for (auto& [id, body] : m_bodies)
        if (body->vehicle)
            placeWheels(*body->vehicle->vehicle);
}

void PhysicsWorld::placeWheels(btRaycastVehicle& vehicle)
{
    // Bullet's wheel placement forgets the ground contact of the last cast;
    // the contact is what isGrounded reports, so it is kept across.
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
        btWheelInfo& info = vehicle.getWheelInfo(i);
        const bool inContact = info.m_raycastInfo.m_isInContact;
        vehicle.updateWheelTransform(i, true);
        info.m_raycastInfo.m_isInContact = inContact;
    }
}

void PhysicsWorld::onTriggerPair(const btCollisionObject& a, const btCollisionObject& b)
{
    const auto* pa = static_cast<const PhysicsProxy*>(a.getUserPointer());
    const auto* pb = static_cast<const PhysicsProxy*>(b.getUserPointer());
    if (!pa || !pb)
        return;
    for (const ColliderPart& partA : pa->parts) {
        if (!partA.shape)
            continue;
        const btTransform ta = a.getWorldTransform() * partA.local;
        for (const ColliderPart& partB : pb->parts) {
            if (!partB.shape || (!partA.trigger && !partB.trigger) || !m_filter->layersCollide(partA.layer, partB.layer))
                continue;
            const PairTracker::Key key = PairTracker::key(partA.id, partB.id);
            if (!m_ignoredColliders.empty() && m_ignoredColliders.contains(key))
                continue;
            if (convexOverlap(*partA.shape, ta, *partB.shape, b.getWorldTransform() * partB.local))
                m_triggerFound.push_back(key);
        }
    }
}

} // namespace torvel
