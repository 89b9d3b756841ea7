// Building the muscles of a RagdollPuppet from the rig of its target. A copy
// made by the object pool already carries the muscle objects; they are adopted
// by name, their components reused, so a copy never gets a second set.
#include "platform/anim/HumanoidRig.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/MuscleLayout.h"
#include "platform/puppet/PropSlot.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <map>
#include <string>

namespace torvel {
namespace {

constexpr float kMuscleDrag = 0.05f;
constexpr float kMuscleAngularDrag = 0.3f;   // damps the flailing of a limp puppet
constexpr float kFallbackRadius = 0.06f;     // a bone whose rig gives it no segment
// A limp puppet at rest still rocks its light limbs against their joint
// limits and the ground at up to about 2 rad/s, which would keep it awake
// for good; a body's own turn that slow is rest.
constexpr float kMuscleSleepAngularSpeed = 2.5f;

SceneObject& childNamed(SceneObject& parent, const std::string& name)
{
    for (std::size_t i = 0; i < parent.childCount(); ++i)
        if (SceneObject* c = parent.child(i); c->name() == name)
            return *c;
    return parent.scene().createObject(name, &parent);
}

template <class T>
T& ensure(SceneObject& object)
{
    if (T* found = object.getComponent<T>())
        return *found;
    return object.addComponent<T>();
}

Collider& colliderFor(SceneObject& object, const SegmentDef* segment)
{
    if (Collider* existing = object.getComponent<Collider>())
        return *existing;
    if (!segment) {
        auto& sphere = object.addComponent<SphereCollider>();
        sphere.radius = kFallbackRadius;
        return sphere;
    }
    if (segment->shape == "capsule") {
        auto& capsule = object.addComponent<CapsuleCollider>();
        capsule.radius = std::max(segment->size.x, segment->size.z) * 0.5f;
        capsule.height = std::max(segment->size.y, capsule.radius * 2.0f);
        capsule.direction = 1;
        capsule.center = segment->center;
        return capsule;
    }
    if (segment->shape == "sphere") {
        auto& sphere = object.addComponent<SphereCollider>();
        sphere.radius = std::max({segment->size.x, segment->size.y, segment->size.z}) * 0.5f;
        sphere.center = segment->center;
        return sphere;
    }
    auto& box = object.addComponent<BoxCollider>();
    box.size = segment->size;
    box.center = segment->center;
    return box;
}

const RigBoneDef* parentDef(const RigDefinition& rig, const RigBoneDef& bone)
{
    return bone.parent ? rig.bone(*bone.parent) : nullptr;
}

// World placements of every bone of the rig with all local rotations at rest,
// under the object that carries the rig.
std::map<HumanBodyBones, std::pair<Vec3, Quat>> restPose(const RigDefinition& rig, const Transform& rigObject)
{
    std::map<HumanBodyBones, std::pair<Vec3, Quat>> pose;
    const Vec3 origin = rigObject.position();
    const Quat turn = rigObject.rotation();
    for (const RigBoneDef& b : rig.bones) {
        const auto parent = b.parent ? pose.find(*b.parent) : pose.end();
        const Vec3 base = parent != pose.end() ? parent->second.first : origin;
        pose[b.bone] = {base + turn * b.position, turn};
    }
    return pose;
}

} // namespace

void RagdollPuppet::build()
{
    SceneObject* target = targetRoot.get();
    HumanoidRig* rig = target ? target->getComponentInChildren<HumanoidRig>(true) : nullptr;
    if (!rig || !rig->isBuilt() || !rig->rig.asset) {
        Log::warning("RagdollPuppet: targetRoot has no built HumanoidRig; the puppet stays empty", object().path());
        return;
    }
    m_rig = rig->ref<HumanoidRig>();
    const RigDefinition& def = *rig->rig.asset;
    m_muscles.clear();
    for (const MuscleDef& m : muscleLayout())
        if (def.bone(m.bone) && rig->boneObject(m.bone))
            buildMuscle(m, def);
    for (const MuscleDef& m : muscleLayout())
        if (const int i = muscleIndex(m.bone); i >= 0 && m_muscles[static_cast<std::size_t>(i)].parent >= 0)
            addJoint(m_muscles[static_cast<std::size_t>(i)], m);
    buildPropSlot(def);
    m_built = true;
    placeAtRest();
    captureTargets();
    applyCollisionIgnores();
    m_settling = true;
    // The muscles were made active, alive and dynamic; take the fields from there.
    m_appliedMode = PuppetMode::Active;
    m_appliedState = PuppetState::Alive;
    m_appliedIterations = 0;
    // A puppet built far from any waker never enters the world; the others
    // look again on steps spread by their body's id.
    updateRest();
    const RigidBody* hips = m_muscles.empty() ? nullptr : m_muscles.front().body.get();
    m_restCheckIn = 1 + static_cast<int>((hips ? hips->physicsId() : 0u) % kRestCheckSteps);
    applyChanges();
    applyBodyKinematic();
}

void RagdollPuppet::buildMuscle(const MuscleDef& def, const RigDefinition& rig)
{
    SceneObject& o = childNamed(object(), std::string(boneName(def.bone)));
    o.setLayer(muscleLayer >= 0 ? muscleLayer : object().layer());
    Muscle m;
    m.bone = def.bone;
    // The nearest bone above that has a muscle, skipping neck, hands and feet.
    for (const RigBoneDef* up = parentDef(rig, *rig.bone(def.bone)); up && m.parent < 0; up = parentDef(rig, *up))
        m.parent = muscleIndex(up->bone);
    auto& body = ensure<RigidBody>(o);
    body.mass = std::max(totalMass * def.massShare, 0.1f);
    body.drag = kMuscleDrag;
    body.angularDrag = kMuscleAngularDrag;
    body.sleepAngularSpeed = kMuscleSleepAngularSpeed;
    body.solverIterations = solverIterationCount;
    const RigBoneDef* bone = rig.bone(def.bone);
    Collider& collider = colliderFor(o, bone->segment ? &*bone->segment : nullptr);
    auto& marker = ensure<MuscleCollision>(o);
    marker.puppet = ref<RagdollPuppet>();
    marker.bone = def.bone;
    m.object = o.ref();
    m.body = body.ref<RigidBody>();
    m.collider = collider.ref<Collider>();
    m_muscles.push_back(std::move(m));
}

void RagdollPuppet::addJoint(Muscle& muscle, const MuscleDef& def)
{
    SceneObject* o = muscle.object.get();
    const Muscle& parent = m_muscles[static_cast<std::size_t>(muscle.parent)];
    auto& joint = ensure<ConfigurableJoint>(*o);
    joint.connectedBody = parent.body;
    joint.anchor = Vec3(0.0f);
    joint.axis = {1, 0, 0};
    joint.secondaryAxis = {0, 1, 0};
    joint.enableCollision = false;
    joint.setAllMotions(JointMotion::Locked, JointMotion::Limited);
    // The joint measures its x angle as the parent's turn against the muscle,
    // the opposite sense of the bone's local rotation.
    joint.lowAngularXLimit = -def.highX;
    joint.highAngularXLimit = -def.lowX;
    joint.angularYLimit = def.limitY;
    joint.angularZLimit = def.limitZ;
    muscle.joint = joint.ref<ConfigurableJoint>();
}

void RagdollPuppet::buildPropSlot(const RigDefinition& rig)
{
    const int arm = muscleIndex(HumanBodyBones::RightLowerArm);
    if (arm < 0)
        return;
    SceneObject& holder = childNamed(*m_muscles[static_cast<std::size_t>(arm)].object, kRightHandSlotName);
    holder.setLayer(m_muscles[static_cast<std::size_t>(arm)].object->layer());
    // The grip is the middle of the hand, which rides on the lower arm.
    Vec3 grip(0.0f, -0.3f, 0.0f);
    if (const RigBoneDef* hand = rig.bone(HumanBodyBones::RightHand))
        grip = hand->position + (hand->segment ? hand->segment->center : Vec3(0.0f));
    holder.transform().setLocalPosition(grip);
    holder.transform().setLocalRotation(kIdentityRotation);
    m_rightHand = ensure<PropSlot>(holder).ref<PropSlot>();
}

int RagdollPuppet::muscleIndex(HumanBodyBones bone) const
{
    for (std::size_t i = 0; i < m_muscles.size(); ++i)
        if (m_muscles[i].bone == bone)
            return static_cast<int>(i);
    return -1;
}

void RagdollPuppet::placeAtRest()
{
    HumanoidRig* rig = m_rig.get();
    if (!rig || !rig->rig.asset)
        return;
    const auto pose = restPose(*rig->rig.asset, rig->transform());
    for (Muscle& m : m_muscles)
        if (SceneObject* o = m.object.get())
            if (const auto it = pose.find(m.bone); it != pose.end())
                o->transform().setPositionAndRotation(it->second.first, it->second.second);
    // Every muscle stands before any body or joint is built: asking a body for
    // anything builds whatever is pending, joints included, where it stands.
    PhysicsWorld::of(scene()).syncTransforms();
    stopMuscles();
}

void RagdollPuppet::stopMuscles()
{
    for (Muscle& m : m_muscles)
        if (RigidBody* body = m.body.get()) {
            body->setVelocity(Vec3(0.0f));
            body->setAngularVelocity(Vec3(0.0f));
        }
}

void RagdollPuppet::applyCollisionIgnores()
{
    PhysicsWorld& world = PhysicsWorld::of(scene());
    if (!internalCollisions)
        for (std::size_t i = 0; i < m_muscles.size(); ++i)
            for (std::size_t j = i + 1; j < m_muscles.size(); ++j)
                if (Collider* a = m_muscles[i].collider.get())
                    if (Collider* b = m_muscles[j].collider.get())
                        world.ignoreCollision(*a, *b);
    // The animated body's own capsule and limbs enclose the puppet.
    if (SceneObject* target = targetRoot.get())
        ignoreCollisionsWith(*target);
    if (PropSlot* slot = m_rightHand.get())
        if (SceneObject* prop = slot->currentProp.get())
            ignoreCollisionsWith(*prop);
}

void RagdollPuppet::ignoreCollisionsWith(SceneObject& other, bool ignore)
{
    PhysicsWorld& world = PhysicsWorld::of(scene());
    for (Collider* c : other.getComponentsInChildren<Collider>(true))
        for (const Muscle& m : m_muscles)
            if (Collider* own = m.collider.get(); own && own != c)
                world.ignoreCollision(*own, *c, ignore);
}

} // namespace torvel
