// Rigid bodies in Bullet: the body itself, the colliders at and below its
// object joined into one shape, and its settings (mass, drag, gravity,
// kinematic) given to Bullet.
#include "platform/physics/PhysicsWorld.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>
#include <cmath>

namespace torvel {

namespace {

// Serves as a length and as a bound on the quaternion's w. As w is the cosine of half the angle, a
// gap of 0.00001 from 1 still lets through a turn of about half a degree.
constexpr float kIdentityTolerance = 1e-5f;

bool isIdentity(const btTransform& t)
{
    const btQuaternion q = t.getRotation();
    return t.getOrigin().length2() < kIdentityTolerance * kIdentityTolerance &&
           std::abs(std::abs(q.w()) - 1.0f) < kIdentityTolerance;
}

} // namespace

// Creates the Bullet body at the object's pose with an empty shape and fills its proxy, but does
// not add it to the world. rebuildBodyShape brings the real shape and ends in applyBodySettings,
// which adds it.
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
    // Bullet derives a kinematic body's velocity from the way between this transform and the world
    // transform. Left at the origin, a body built at x = 50 would seem to have raced there within
    // one step.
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
    m_builtBodies.add(body->m_physicsId, slot, body);
}

// Climbs from the object itself to the root, so the nearest registered body wins. 0 can mean none
// because nextId starts at 1.
std::uint32_t PhysicsWorld::registeredBodyAbove(const SceneObject& object) const
{
    for (const SceneObject* o = &object; o; o = o->transform().parentObject())
        for (RigidBody* body : o->getComponents<RigidBody>())
            if (body->m_physicsId && m_bodies.contains(body->m_physicsId))
                return body->m_physicsId;
    return 0;
}

// Takes over the built colliders whose nearest body is this one. Solids are merely listed here, so
// rebuildBodyShape has to follow before they count in this body's shape.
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
            // Must come before bodyId is overwritten: detachFromBody finds the former body through
            // it and rebuilds that body's shape.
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
            proxyMayChange(id);
            c->bodyId = 0;
            m_pendingColliders.insert(id);
        }
    slot.solids.clear();
    // Carried triggers are not listed in the slot as solids are, so they are searched for by
    // bodyId.
    for (auto& [id, c] : m_colliders)
        if (c->trigger && c->bodyId == bodyId) {
            dropStandalone(*c);
            proxyMayChange(id);
            c->bodyId = 0;
            m_pendingColliders.insert(id);
        }
}

void PhysicsWorld::rebuildBodyShape(std::uint32_t bodyId, BodySlot& slot)
{
    RigidBody* body = slot.body.get();
    if (!body || !slot.rigid)
        return;
    // Out of the world first: the old shape may be destroyed below while the body still points to
    // it. Clearing inWorld keeps applyBodySettings from removing the body twice.
    if (slot.inWorld) {
        m_dynamics->removeRigidBody(slot.rigid.get());
        slot.inWorld = false;
    }
    // Id order makes the result independent of the order in which colliders joined. It also
    // decides whose surface counts: of convex solids 7 and 3, it is 3 that gives the whole body
    // its friction and bounciness.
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
        // From world space to body space: without rotation, a body at x = 10 and a collider object
        // at x = 12 with offset 0.5 give a local x of 2.5.
        part.setLocal(bodyInverse * worldPose(collider->transform()).bt() * c->offset);
        part.collider = c->collider;
        parts.push_back(part);
        shaped.push_back(c);
    }
    btCollisionShape* shape = nullptr;
    // A lone part on the body's origin needs no compound: the collider's own shape is used, still
    // owned by its slot. Its local transform becomes exactly identity, since a bare shape cannot
    // carry the tiny rest.
    if (parts.size() == 1 && isIdentity(parts[0].local())) {
        parts[0].setLocal(btTransform::getIdentity());
        shape = shaped[0]->shape.get();
        slot.ownShape.reset();
    } else if (parts.empty()) {
        slot.ownShape = std::make_unique<btEmptyShape>();
        shape = slot.ownShape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        for (std::size_t i = 0; i < parts.size(); ++i)
            compound->addChildShape(parts[i].local(), shaped[i]->shape.get());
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
    for (std::uint32_t id : slot.solids)
        proxyMayChange(id);
    (void)bodyId;
}

// Takes the body out of the world and adds it again, because Bullet sorts bodies by their flags
// and mass at the moment they are added.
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
        // Bullet reads a mass of 0 as static, so 0 or a negative mass becomes 0.0001.
        const btScalar mass = std::max(s.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        rigid.getCollisionShape()->calculateLocalInertia(mass, inertia);
        // Zero inertia would keep it from turning at all. The factor 0.1 is 2/5 r² for a radius of
        // 0.5: a mass of 70 gets 7 on each axis.
        if (inertia.isZero())  // a body without volume still turns like a small ball
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        rigid.setMassProps(mass, inertia);
    }
    rigid.updateInertiaTensor();
    const bool gravity = s.useGravity && !s.isKinematic;
    // Set before addRigidBody, which otherwise gives a dynamic body the world's gravity and would
    // undo the zero below.
    rigid.setFlags(gravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(gravity ? m_dynamics->getGravity() : btVector3(0, 0, 0));
    rigid.setDamping(std::clamp(s.drag, 0.0f, 1.0f), std::clamp(s.angularDrag, 0.0f, 1.0f));
    rigid.setAngularFactor(s.freezeRotation ? 0.0f : 1.0f);
    rigid.setSleepingThresholds(std::max(s.sleepSpeed, 0.0f), std::max(s.sleepAngularSpeed, 0.0f));
    slot.proxy.dynamic = !s.isKinematic;
    slot.proxy.standIn = s.standIn;
    slot.applied = s;
    // The activation state is set after this call, since adding a massless body can put it to
    // sleep. A body that was kinematic needs the forced call: setActivationState does not leave
    // DISABLE_DEACTIVATION.
    m_dynamics->addRigidBody(&rigid);
    slot.inWorld = true;
    // Kinematic bodies and car chassis must never sleep: nothing would wake them.
    if (s.isKinematic || slot.vehicle)
        rigid.setActivationState(DISABLE_DEACTIVATION);
    else
        rigid.forceActivationState(ACTIVE_TAG);
    m_solverIterationsDirty = true;
}

// The solver reads the counts only in the step, so one walk over the bodies
// before the step serves every body added, changed or removed since: walking
// them at each change made building a crowd quadratic. Each island is solved
// with the most any of its bodies asks (IslandSolveCallback): a puppet
// holding another asks ten times its count, and the world as a whole took
// that on, every resting ragdoll and walking capsule of the town with it.
void PhysicsWorld::updateSolverIterations()
{
    m_solverIterationsDirty = false;
    // A body without a Bullet object is passed by; applyBodySettings raises the flag again once it
    // has one.
    for (auto& [id, body] : m_bodies)
        if (RigidBody* b = body->body.get(); b && body->rigid)
            body->rigid->setUserIndex2(b->solverIterations);
}

} // namespace torvel
