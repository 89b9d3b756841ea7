#pragma once
// The scene's physics on Bullet: owns the Bullet world and every Bullet object
// built for the scene's bodies, colliders, joints and wheels, which register
// with it from their enabled() / disabled() hooks (and are built at the next
// step or query, so fields set right after addComponent count). A SceneService:
// each fixed step it mirrors objects that game code moved into Bullet, steps,
// writes simulated placements back to the objects, then sends zoneEntered /
// zoneStayed / zoneLeft and contactBegan / contactStayed / contactEnded to the
// components of both sides (the collider's object and its body's object).
// Hooks may hide or remove objects while events go out: pairs are kept by
// registration ids, and a collider that leaves ends its pairs silently.
// Bullet's own headers stay out of this one: its types appear only declared,
// for the physics components that reach their Bullet objects.
//
// Files: PhysicsWorld.cpp (life, frame, service hooks), PhysicsWorldRegistry
// (components joining and leaving), PhysicsWorldBodies, PhysicsWorldColliders,
// PhysicsWorldJoints, PhysicsWorldVehicles, PhysicsWorldFiltering (layers,
// ignored pairs, broadphase proxies), PhysicsWorldSync (scene and Bullet
// placements), PhysicsWorldEvents, PhysicsWorldQueries.
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/HearingTable.h"
#include "platform/physics/IgnoredPairs.h"
#include "platform/physics/IgnoredProxyMap.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PairTracker.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/SlotList.h"
#include "platform/physics/TouchingContacts.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneService.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionObject;
class btConstraintSolver;
class btRaycastVehicle;
class btRigidBody;
class btTypedConstraint;
struct btWheelInfo;

namespace torvel {

class Collider;
class CollisionFilter;
class IndexedPairCache;
class Joint;
class PhysicsDispatcher;
class PhysicsDynamicsWorld;
class RigidBody;
class Scene;
class WheelCollider;
struct BodySlot;
struct ColliderSlot;
struct Contact;
struct JointSlot;
struct PhysicsProxy;
struct WheelSlot;

class PhysicsWorld final : public SceneService {
public:
    ServicePlace place() const override { return ServicePlace::Physics; }
    static constexpr float kMaxQueryDistance = 10000.0f;  // what "no limit" means for a cast
    static constexpr int kMinSolverIterations = 10;

    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The scene's world, added on first use.
    static PhysicsWorld& of(Scene& scene);
    static PhysicsWorld* find(const Scene& scene);

    void physicsStep(Scene& scene, float fixedDeltaTime) override;
    void activityChanged(SceneObject& object) override;
    void componentRemoved(Component& component) override;
    void objectRemoved(SceneObject& object) override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The global layer collision matrix; all pairs collide until switched off.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersCollide(int a, int b) const;
    // Two colliders that pass through each other; forgotten when either leaves the world.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isCollisionIgnored(const Collider& a, const Collider& b) const;

    // Queries see Bullet as of the last step (and colliders built since).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = kMaxQueryDistance, std::uint32_t layerMask = LayerMask::kAll,
                                      QueryTriggers triggers = QueryTriggers::Ignore);
    // Nearest first.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = kMaxQueryDistance, std::uint32_t layerMask = LayerMask::kAll,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = kMaxQueryDistance,
                                         std::uint32_t layerMask = LayerMask::kAll,
                                         QueryTriggers triggers = QueryTriggers::Ignore);
    // Whether the bounds of a solid collider on the mask's layers come within
    // reach of a point: a cheap "is anyone about" that may answer yes a little
    // early, never late.
    bool anySolidNear(const Vec3& center, float reach, std::uint32_t layerMask);
    std::vector<Ref<Collider>> overlapSphere(const Vec3& center, float radius, std::uint32_t layerMask = LayerMask::kAll,
                                             QueryTriggers triggers = QueryTriggers::Ignore);
    // Mirrors objects moved since the last step into Bullet now, for queries
    // that must see them.
    void syncTransforms();

    // Registration, for the physics components.
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addJoint(Joint& joint);
    void removeJoint(Joint& joint);
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);
    btRigidBody* bulletBody(const RigidBody& body);
    btTypedConstraint* bulletJoint(const Joint& joint);
    const btWheelInfo* wheelInfo(const WheelCollider& wheel);
    void bodySettingsChanged(RigidBody& body);

private:
    // Building and tearing down Bullet objects.
    std::uint32_t nextId() { return ++m_lastId; }
    // Gives a component its id and a slot that refers back to it; 0 when it
    // is registered already.
    template <class Slot, class C>
    std::uint32_t enlist(std::map<std::uint32_t, std::unique_ptr<Slot>>& slots, C& component, Ref<C> Slot::*handle);
    void flushPending();
    void buildBody(BodySlot& slot);
    void buildCollider(std::uint32_t id, ColliderSlot& slot);
    void homeCollider(std::uint32_t id, ColliderSlot& slot);
    void makeStandalone(std::uint32_t id, ColliderSlot& slot, std::uint32_t carrierBody);
    void dropStandalone(ColliderSlot& slot);
    void detachFromBody(std::uint32_t colliderId, ColliderSlot& slot);
    void adoptColliders(std::uint32_t bodyId, BodySlot& slot);
    void rebuildBodyShape(std::uint32_t bodyId, BodySlot& slot);
    void applyBodySettings(BodySlot& slot);
    void unhomeBodyColliders(std::uint32_t bodyId, BodySlot& slot);
    void buildJoints();
    void dropJoint(JointSlot& slot);
    void attachWheels();
    void rebuildVehicle(BodySlot& slot);
    void dropVehicle(BodySlot& slot);
    static void placeWheels(btRaycastVehicle& vehicle);
    void remapIgnoredProxies();
    void refreshAllProxies();
    btCollisionObject* collisionObjectOf(std::uint32_t proxyId) const;
    void dropBroadphasePair(std::uint32_t a, std::uint32_t b);
    void refreshProxy(std::uint32_t id);
    std::uint32_t proxyIdOf(std::uint32_t colliderId) const;
    // The proxies an ignored collider pair falls on now; 0 for none.
    std::uint64_t proxyPairOf(PairTracker::Key colliderPair) const;
    std::uint32_t registeredBodyAbove(const SceneObject& object) const;
    void forgetCollider(std::uint32_t id);
    // The collider may be about to move to another collision object: the
    // ignored pairs of proxies are remapped when it is in any ignored pair.
    void proxyMayChange(std::uint32_t colliderId);
    void updateSolverIterations();

    // One step.
    enum class BoundsRefresh { Now, LeftToTheStep };
    void syncFromScene(BoundsRefresh bounds);
    void syncBodyFromScene(BodySlot& slot, BoundsRefresh bounds);
    void syncColliderFromScene(ColliderSlot& slot);
    void driveWheels(float step);
    int wheelSubsteps(const BodySlot& body) const;
    void applyWheelInputs(BodySlot& body, float subStep);
    void snapshotVelocities(float dt);
    void syncToScene();
    void onTriggerPair(const btCollisionObject& a, const btCollisionObject& b);

    // Events (PhysicsWorldEvents.cpp).
    void deliverEvents();
    void deliverTriggers(const PairTracker::Changes& changes);
    void deliverContacts(const PairTracker::Changes& changes);
    template <class Visit>
    void forEachOnSide(const ColliderSlot& side, Component::Hook event, Visit&& visit);
    template <class Hook>
    bool sendToSide(const ColliderSlot& side, Component::Hook event, Hook&& hook);

    Scene& m_scene;
    std::unique_ptr<btCollisionConfiguration> m_configuration;
    std::unique_ptr<PhysicsDispatcher> m_dispatcher;
    std::unique_ptr<IndexedPairCache> m_pairCache;  // the broadphase's; outlives it
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<CollisionFilter> m_filter;
    std::unique_ptr<PhysicsDynamicsWorld> m_dynamics;

    std::uint32_t m_lastId = 0;
    // Ordered by id, so every walk over them is the same from run to run.
    std::map<std::uint32_t, std::unique_ptr<BodySlot>> m_bodies;
    std::map<std::uint32_t, std::unique_ptr<ColliderSlot>> m_colliders;
    std::map<std::uint32_t, std::unique_ptr<JointSlot>> m_joints;
    std::map<std::uint32_t, std::unique_ptr<WheelSlot>> m_wheels;
    std::set<std::uint32_t> m_pendingBodies;
    std::set<std::uint32_t> m_pendingColliders;  // new, or left without a home by their body
    bool m_jointsPending = false;
    bool m_wheelsPending = false;
    bool m_ignoresDirty = false;
    bool m_solverIterationsDirty = false;
    bool m_matrixDirty = false;
    std::vector<std::uint32_t> m_relayered;  // proxies whose object moved to another layer
    IgnoredPairs m_ignoredColliders;
    // Placed again at the next flush: the pairs of colliders that may have
    // moved to another collision object, and pairs switched off or on.
    IgnoredProxyMap m_ignoredProxyPlaces;
    std::vector<std::uint32_t> m_ignoresMoved;
    std::vector<PairTracker::Key> m_ignoresChanged;

    PairTracker m_triggers;
    PairTracker m_contacts;
    TouchingContacts m_touching;  // this step's, for the contact hooks
    std::vector<PairTracker::Key> m_triggerFound;  // pairs seen by this step's near callback
    float m_lastStep = 0.02f;

    // What each step walks, in the maps' order (see SlotList): bodies built in
    // Bullet, colliders with a collision object of their own, bodies with a
    // vehicle.
    SlotList<BodySlot> m_builtBodies;
    SlotList<ColliderSlot> m_standalones;
    SlotList<BodySlot> m_vehicles;

    // Which event hooks anyone on a collider's sides hears (PhysicsWorldEvents.cpp).
    // Most pairs have no listener on either side; an answer holds until the
    // listening may have changed: an object's activity or a component changed
    // (a component added, switched on or shown), colliders were built or
    // rehomed, or events went to that side (its default hooks turn deaf).
    HearingTable m_hearing;
    std::uint32_t m_hearingEpoch = 1;
    void hearingMayHaveChanged();
    void forgetHearing(std::uint32_t colliderId);
    bool sideHears(std::uint32_t colliderId, Component::Hook event);
    std::uint8_t hooksHeardBy(const ColliderSlot& side) const;
    // Takes the ignored pairs out of m_triggerFound, after the step (PhysicsWorldEvents.cpp).
    void dropIgnoredTriggerPairs();
    // The same for the pairs the trigger tracker found new.
    void dropIgnoredBegun(PairTracker::Changes& triggers);
    bool m_ignoresAddedSinceEvents = false;
};

} // namespace torvel
