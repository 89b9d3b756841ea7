// Trigger and contact events of the physics world: after each step this step's
// overlapping trigger pairs and touching manifolds are compared with the step
// before, and the changes go to the components of both sides, in key order.
// Which hooks anyone on a collider's sides hears is remembered per collider
// until the listening may have changed, so pairs nobody hears cost little.
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/ConvexOverlap.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsDispatcher.h"
#include "platform/physics/PhysicsDynamicsWorld.h"
#include "platform/physics/PhysicsMath.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <array>
#include <optional>

namespace torvel {

namespace {

// The velocity of the proxy's body at a point, as the solver started the step.
btVector3 velocityAt(const BodySlot* slot, const btVector3& point)
{
    if (!slot || !slot->rigid)
        return btVector3(0, 0, 0);
    const BodySlot& body = *slot;
    const btVector3 arm = point - body.rigid->getCenterOfMassPosition();
    if (body.applied.isKinematic)
        return body.rigid->getVelocityInLocalPoint(arm);
    return body.preLinear + body.preAngular.cross(arm);
}

// The objects whose components hear a collider's events: its own, and its
// body's when that is another; null where there is none.
std::array<SceneObject*, 2> sideObjectsOfPhysicsEvent(const ColliderSlot& side,
                                                      const std::map<std::uint32_t, std::unique_ptr<BodySlot>>& bodies)
{
    std::array<SceneObject*, 2> targets{};
    Collider* collider = side.collider.get();
    if (!collider)
        return targets;
    targets[0] = &collider->object();
    if (const BodySlot* slot = slotOf(bodies, side.bodyId))
        if (RigidBody* body = slot->body.get(); body && &body->object() != targets[0])
            targets[1] = &body->object();
    return targets;
}

constexpr Component::Hook kPhysicsEventHooks[] = {
    Component::Hook::ZoneEntered,  Component::Hook::ZoneStayed,    Component::Hook::ZoneLeft,
    Component::Hook::ContactBegan, Component::Hook::ContactStayed, Component::Hook::ContactEnded};

std::uint8_t physicsEventHookBit(Component::Hook hook)
{
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(hook));
}

std::uint8_t physicsEventHooksHeardBy(const Component& component)
{
    std::uint8_t hooks = 0;
    for (Component::Hook hook : kPhysicsEventHooks)
        if (component.hears(hook))
            hooks |= physicsEventHookBit(hook);
    return hooks;
}

const btSphereShape* ballOf(const btConvexShape& shape)
{
    return shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE ? static_cast<const btSphereShape*>(&shape) : nullptr;
}

} // namespace

void PhysicsWorld::dropIgnoredTriggerPairs()
{
    if (m_ignoredColliders.empty())
        return;
    // The ignored pairs fill a table far larger than the caches; each lookup
    // is asked for a few pairs ahead, so that they wait on memory together.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = m_triggerFound.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kAhead < count)
            m_ignoredColliders.prefetch(m_triggerFound[i + kAhead]);
        const PairTracker::Key key = m_triggerFound[i];
        if (!m_ignoredColliders.contains(key))
            m_triggerFound[kept++] = key;
    }
    m_triggerFound.resize(kept);
}

void PhysicsWorld::dropIgnoredBegun(PairTracker::Changes& triggers)
{
    std::vector<PairTracker::Key> ignored;
    for (const PairTracker::Key key : triggers.began)
        if (m_ignoredColliders.contains(key))
            ignored.push_back(key);
    if (!ignored.empty())
        m_triggers.takeBack(triggers, ignored);
}

void PhysicsWorld::deliverEvents()
{
    // No game code runs within the step, so the pairs ignored now are those
    // ignored while it ran. A pair that stayed was looked up when it began,
    // and can have become ignored only by a pair switched off since: unless
    // one was, only the new ones are looked up.
    const bool ignoredMore = std::exchange(m_ignoresAddedSinceEvents, false);
    if (ignoredMore)
        dropIgnoredTriggerPairs();
    PairTracker::Changes triggers = m_triggers.advance(std::move(m_triggerFound));
    m_triggerFound.clear();
    if (!ignoredMore)
        dropIgnoredBegun(triggers);
    m_touching.gather(*m_dispatcher, [this](std::uint32_t bodyId, const btVector3& point) {
        return velocityAt(slotOf(m_bodies, bodyId), point);
    });
    const PairTracker::Changes touches = m_contacts.advance(m_touching.keys());
    deliverTriggers(triggers);
    deliverContacts(touches);
}

template <class Visit>
void PhysicsWorld::forEachOnSide(const ColliderSlot& side, Component::Hook event, Visit&& visit)
{
    for (SceneObject* target : sideObjectsOfPhysicsEvent(side, m_bodies)) {
        if (!target)
            continue;
        // By index: a hook may add components (removals wait for the frame's
        // end), and those hear from the next pair on.
        const auto& components = target->components();
        for (std::size_t i = 0, n = components.size(); i < n; ++i) {
            Component& c = *components[i];
            if (c.hears(event) && c.isActiveAndEnabled() && !visit(c))
                return;
        }
    }
}

void PhysicsWorld::hearingMayHaveChanged()
{
    if (++m_hearingEpoch != 0)
        return;
    // Wrapped: an answer from four billion changes ago must not pass for fresh.
    m_hearing.forgetAll();
    m_hearingEpoch = 1;
}

std::uint8_t PhysicsWorld::hooksHeardBy(const ColliderSlot& side) const
{
    std::uint8_t hooks = 0;
    for (SceneObject* target : sideObjectsOfPhysicsEvent(side, m_bodies)) {
        if (!target)
            continue;
        // Most are deaf by now: only the others are asked whether they are active.
        for (const auto& c : target->components())
            if (const std::uint8_t more = physicsEventHooksHeardBy(*c) & ~hooks; more && c->isActiveAndEnabled())
                hooks |= more;
    }
    return hooks;
}

void PhysicsWorld::forgetHearing(std::uint32_t colliderId)
{
    if (HearingTable::Answer* known = m_hearing.find(colliderId))
        known->epoch = 0;
}

bool PhysicsWorld::sideHears(std::uint32_t colliderId, Component::Hook event)
{
    std::uint8_t hooks = 0;
    if (const HearingTable::Answer* known = m_hearing.find(colliderId); known && known->epoch == m_hearingEpoch) {
        hooks = known->hooks;
    } else {
        const ColliderSlot* side = slotOf(m_colliders, colliderId);
        if (!side)
            return false;  // gone: nothing is kept for it
        hooks = hooksHeardBy(*side);
        m_hearing.assign(colliderId, {m_hearingEpoch, hooks});
    }
    return (hooks & physicsEventHookBit(event)) != 0;
}

template <class Hook>
bool PhysicsWorld::sendToSide(const ColliderSlot& side, Component::Hook event, Hook&& hook)
{
    bool sent = false;
    forEachOnSide(side, event, [&](Component& c) {
        sent = true;
        hook(c);
        return true;
    });
    return sent;
}

void PhysicsWorld::deliverTriggers(const PairTracker::Changes& changes)
{
    enum class Kind { Entered, Stayed, Left };
    const auto slot = [this](std::uint32_t id) -> ColliderSlot* {
        const auto it = m_colliders.find(id);
        return it == m_colliders.end() ? nullptr : it->second.get();
    };
    const auto eventOf = [](Kind kind) {
        return kind == Kind::Entered  ? Component::Hook::ZoneEntered
               : kind == Kind::Stayed ? Component::Hook::ZoneStayed
                                      : Component::Hook::ZoneLeft;
    };
    // True when a hook ran.
    auto deliver = [&](PairTracker::Key key, Kind kind) {
        const Component::Hook event = eventOf(kind);
        // True when a hook ran: it may have removed either side.
        const auto one = [&](ColliderSlot& self, const ColliderSlot& other) {
            std::optional<Ref<Collider>> held;  // copied before the first hook, which may remove it
            return sendToSide(self, event, [&](Component& c) {
                if (!held)
                    held = other.collider;
                Collider* live = held->get();
                if (!live)
                    return;
                if (kind == Kind::Entered)
                    c.zoneEntered(*live);
                else if (kind == Kind::Stayed)
                    c.zoneStayed(*live);
                else
                    c.zoneLeft(*live);
            });
        };
        // Either side may have gone during an earlier hook: then the pair ended silently.
        ColliderSlot* a = slot(PairTracker::low(key));
        ColliderSlot* b = slot(PairTracker::high(key));
        if (!a || !b || !a->collider || !b->collider)
            return false;
        if (one(*a, *b)) {
            a = slot(PairTracker::low(key));
            b = slot(PairTracker::high(key));
            if (!a || !b || !a->collider)
                return true;
            one(*b, *a);
            return true;
        }
        return one(*b, *a);
    };
    // Every pair stays every step, and few sides listen to that: a pair
    // neither side listens to is passed by, as delivering it would do nothing.
    // Once a pair went out, who listens on its sides is found anew: a default
    // hook that ran made its component deaf.
    // The pairs come in key order, so runs of them share their low side: its
    // answer is asked once a run, and again after any hook has run.
    std::uint32_t lowAsked = 0;
    bool lowHears = false;
    const auto deliverHeard = [&](PairTracker::Key key, Kind kind) {
        const Component::Hook event = eventOf(kind);
        if (PairTracker::low(key) != lowAsked) {
            lowAsked = PairTracker::low(key);
            lowHears = sideHears(lowAsked, event);
        }
        if (!lowHears && !sideHears(PairTracker::high(key), event))
            return;
        deliver(key, kind);
        forgetHearing(PairTracker::low(key));
        forgetHearing(PairTracker::high(key));
        lowAsked = 0;
    };
    for (PairTracker::Key k : changes.began)
        deliverHeard(k, Kind::Entered);
    lowAsked = 0;
    // Nobody's class in the town replaces the stay hook, and the empty one it
    // would run changes nothing but its own deafness: then the stays, nearly
    // every pair each step, are not walked at all.
    if (m_scene.mayHaveListenersTo(Component::Hook::ZoneStayed))
        for (PairTracker::Key k : changes.stayed)
            deliverHeard(k, Kind::Stayed);
    lowAsked = 0;
    for (PairTracker::Key k : changes.ended)
        deliverHeard(k, Kind::Left);
}

void PhysicsWorld::deliverContacts(const PairTracker::Changes& changes)
{
    enum class Kind { Began, Stayed, Ended };
    auto makeContact = [this](std::uint32_t self, std::uint32_t other, const TouchingContacts::Pair* d, bool flip) {
        Contact contact;
        const ColliderSlot& s = *m_colliders.at(self);
        const ColliderSlot& o = *m_colliders.at(other);
        contact.thisCollider = s.collider;
        contact.collider = o.collider;
        if (const auto it = m_bodies.find(o.bodyId); it != m_bodies.end())
            contact.rigidbody = it->second->body;
        if (Collider* oc = o.collider.get())
            contact.object = oc->object().ref();
        if (d) {
            const float sign = flip ? -1.0f : 1.0f;
            const std::span<const ContactPoint> points = m_touching.pointsOf(*d);
            contact.points.assign(points.begin(), points.end());
            for (ContactPoint& p : contact.points)
                p.normal *= sign;
            contact.relativeVelocity = d->relativeVelocity * sign;
            contact.impulse = d->impulse * sign;
        }
        return contact;
    };
    auto deliver = [&](PairTracker::Key key, Kind kind) {
        const Component::Hook event = kind == Kind::Began    ? Component::Hook::ContactBegan
                                      : kind == Kind::Stayed ? Component::Hook::ContactStayed
                                                             : Component::Hook::ContactEnded;
        const std::uint32_t ids[2] = {PairTracker::low(key), PairTracker::high(key)};
        if (!sideHears(ids[0], event) && !sideHears(ids[1], event))
            return;  // nobody on either side listens, as for most touching pairs
        const TouchingContacts::Pair* d = m_touching.find(key);
        for (int side = 0; side < 2; ++side) {
            if (!m_colliders.contains(ids[0]) || !m_colliders.contains(ids[1]))
                return;  // a hook ended the pair
            if (!sideHears(ids[side], event))
                continue;  // nobody there listens: the contact need not be built
            const ColliderSlot& self = *m_colliders.at(ids[side]);
            const Contact contact = makeContact(ids[side], ids[1 - side], d, side == 1);
            sendToSide(self, event, [&](Component& c) {
                if (!contact.collider)
                    return;
                if (kind == Kind::Began)
                    c.contactBegan(contact);
                else if (kind == Kind::Stayed)
                    c.contactStayed(contact);
                else
                    c.contactEnded(contact);
            });
            forgetHearing(ids[side]);
        }
    };
    for (PairTracker::Key k : changes.began)
        deliver(k, Kind::Began);
    if (m_scene.mayHaveListenersTo(Component::Hook::ContactStayed))  // as for the zones
        for (PairTracker::Key k : changes.stayed)
            deliver(k, Kind::Stayed);
    for (PairTracker::Key k : changes.ended)
        deliver(k, Kind::Ended);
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
        const auto* ballA = ballOf(*partA.shape);
        for (const ColliderPart& partB : pb->parts) {
            if (!partB.shape || (!partA.trigger && !partB.trigger) || !m_filter->layersCollide(partA.layer, partB.layer))
                continue;
            // The overlap first: it reads only what is at hand, while the
            // ignored pairs are many and far apart in memory. Most trigger
            // pairs are two persons' sight balls, which need only their centres.
            const auto* ballB = ballOf(*partB.shape);
            const bool overlap =
                ballA && ballB
                    ? ballsOverlap(partA.centreAt(a.getWorldTransform()), ballA->getRadius(),
                                   partB.centreAt(b.getWorldTransform()), ballB->getRadius())
                    : convexOverlap(*partA.shape, partA.placedAt(a.getWorldTransform()), *partB.shape,
                                    partB.placedAt(b.getWorldTransform()));
            if (overlap)
                m_triggerFound.push_back(PairTracker::key(partA.id, partB.id));  // ignored pairs go after the step
        }
    }
}

} // namespace torvel
