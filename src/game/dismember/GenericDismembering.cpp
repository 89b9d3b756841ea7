/*
 * Takes blows for one limb, severs it when its health runs out and passes the scaled damage on to
 * the DismemberManager. Gather collects, once, the bodies, colliders, drawn objects and lower
 * limbs that come off together, by way of the puppet's skeleton or the object's own children.
 * LimbDie uses those lists to detach or hide the limb, then reports to the manager; DoRespawn uses
 * them to bring it back. The m_severed flag, shared with the limbs below, keeps lost limbs from
 * taking damage.
 */
#include "game/dismember/GenericDismembering.h"

#include "game/dismember/DismemberManager.h"
#include "game/dismember/LimbCopy.h"
#include "game/frame/GameplayEvents.h"
#include "game/frame/MyDebug.h"
#include "platform/anim/BodySegment.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

#include <algorithm>
#include <limits>

namespace torvel {
namespace {

const auto registeredGenericDismembering =
    ComponentType<GenericDismembering>("GenericDismembering")
        .field("mesh", &GenericDismembering::mesh)
        .field("initialHealth", &GenericDismembering::initialHealth)
        .field("bodyPart", &GenericDismembering::bodyPart)
        .field("dieOnDismember", &GenericDismembering::dieOnDismember)
        .field("cantDie", &GenericDismembering::cantDie)
        .field("createLimbOnDismember", &GenericDismembering::createLimbOnDismember)
        .field("dmgMultiplier", &GenericDismembering::dmgMultiplier)
        .field("manager", &GenericDismembering::manager)
        .operation("ApplyDamage", &GenericDismembering::ApplyDamage)
        .operation("DoRespawn", &GenericDismembering::DoRespawn);

bool isAtOrUnder(const SceneObject& object, const SceneObject& top)
{
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (&t->object() == &top)
            return true;
    return false;
}

void addOnce(std::vector<Ref<SceneObject>>& list, SceneObject& object)
{
    // The same object can be reached twice, as a limb's own segment and again among the segments
    // under its bone; it must be listed once.
    if (std::none_of(list.begin(), list.end(), [&](const Ref<SceneObject>& r) { return r.get() == &object; }))
        list.push_back(object.ref());
}

// Where a muscle's volume lies: the middle of its bone's drawn segment.
Vec3 muscleMiddle(const Muscle& m, const HumanoidRig* rig)
{
    if (SceneObject* bone = rig ? rig->boneObject(m.bone) : nullptr)
        if (SceneObject* segment = bone->find(HumanoidRig::kSegmentName))
            return segment->transform().position();
    // With no object the distance to this far point overflows to infinity, so LimbAt can never
    // choose the muscle.
    return m.object ? m.object->transform().position() : Vec3(std::numeric_limits<float>::max());
}

// The puppet that builds this object as one of its muscles.
RagdollPuppet* owningPuppet(const SceneObject& object)
{
    // Only the direct parent is checked: muscles are expected to be immediate children of the
    // puppet.
    const Transform* parent = object.transform().parent();
    return parent ? parent->object().getComponent<RagdollPuppet>() : nullptr;
}

} // namespace

void GenericDismembering::created()
{
    health = initialHealth;
    FindManager();
}

void GenericDismembering::started()
{
    Gather();
    // If the puppet is not built yet, nothing was gathered and an empty mesh list proves nothing,
    // so no error is logged.
    if (!m_gathered || !meshes.empty() || cantDie)
        return;
    MyDebug::LogError(kNoMeshError, &object());
}

void GenericDismembering::Damage(float amount, const Vec3& force, bool canDismember)
{
    if (m_severed)
        return;
    health -= amount;
    // Health can sink below zero when the blow may not dismember. From 5, such a blow of 8 leaves
    // -3, and a later blow of 1 that may dismember severs the limb.
    if (health <= 0.0f && !cantDie && canDismember) {
        health = 0.0f;
        if (RigidBody* copy = LimbDie())
            copy->addForce(force, ForceMode::Impulse);
    }
    // The blow that severs the limb also counts here: 3 with a multiplier of 2 costs the character
    // 6. If losing the limb already killed it, the manager ignores this.
    if (DismemberManager* mgr = manager.get())
        mgr->Damage(dmgMultiplier * amount);
}

void GenericDismembering::Damage(float amount, bool canDismember) { Damage(amount, Vec3(0.0f), canDismember); }

void GenericDismembering::ApplyDamage(float amount) { Damage(amount, true); }

RigidBody* GenericDismembering::LimbDie()
{
    // A blow can land before the parts were gathered at start, so this tries again.
    Gather();
    // Marked before any event is raised, so a listener that damages this limb again has no effect.
    // The limbs below go with it and raise no events of their own.
    m_severed = true;
    for (const Ref<GenericDismembering>& below : m_below)
        if (GenericDismembering* limb = below.get())
            limb->m_severed = true;
    RigidBody* copy = nullptr;
    // The first drawn object gives the loose copy its transform, so the order in which meshes is
    // filled matters.
    SceneObject* first = meshes.empty() ? nullptr : meshes.front().get();
    // Without a copy the drawn objects are only hidden, and the null result means the blow has
    // nothing to push.
    if (createLimbOnDismember && first)
        copy = LimbCopy::Make(first->transform(), meshes, mass);
    else
        for (const Ref<SceneObject>& drawn : meshes)
            if (SceneObject* o = drawn.get())
                LimbCopy::Show(*o, false);
    for (const Ref<Collider>& col : cols)
        if (Collider* c = col.get())
            c->setEnabled(false);
    // Must come before OnLimbDie, which may attach a new blood effect to this same bone; done
    // later, the search could remove that one.
    if (ParticleEffect* effect = Bone().getComponentInChildren<ParticleEffect>(true))
        scene().removeComponent(*effect);
    TraceSevered();
    // Crippling comes before the manager is told of the loss. For a THIGH with dieOnCripple set,
    // the character is therefore already dead when OnLimbDie runs.
    Cripple();
    if (DismemberManager* mgr = manager.get()) {
        mgr->OnDismember.invoke(bodyPart);
        mgr->OnLimbDie(bodyPart, Bone(), dieOnDismember);
    }
    return copy;
}

// Clears the flag of this limb only; the manager's Reset calls this for every limb, which frees
// those below. Before Gather has succeeded the lists are empty and only health and the flag
// change.
void GenericDismembering::DoRespawn()
{
    health = initialHealth;
    m_severed = false;
    for (const Ref<SceneObject>& drawn : meshes)
        if (SceneObject* o = drawn.get())
            LimbCopy::Show(*o, true);
    for (const Ref<Collider>& col : cols)
        if (Collider* c = col.get())
            c->setEnabled(true);
}

SceneObject& GenericDismembering::Bone()
{
    // Until Gather has succeeded there is no bone, and the limb's own object stands in.
    SceneObject* bone = m_bone.get();
    return bone ? *bone : object();
}

GenericDismembering* GenericDismembering::LimbAt(SceneObject& struck, const Vec3& point)
{
    if (GenericDismembering* limb = struck.getComponent<GenericDismembering>())
        return limb->m_severed ? nullptr : limb;
    SceneObject* root = struck.root();
    // A muscle without a limb gets no substitute; the nearest-muscle search is only for other
    // objects of a character, such as its body volume.
    if (struck.getComponent<MuscleCollision>() || !root->getComponent<DismemberManager>())
        return nullptr;
    const RagdollPuppet* puppet = root->getComponentInChildren<RagdollPuppet>(true);
    if (!puppet || !puppet->isBuilt())
        return nullptr;
    const HumanoidRig* rig = puppet->targetRig();
    const Muscle* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    // With muscles 0.3 and 0.1 away the second wins; on a tie the earlier one stays.
    for (const Muscle& m : puppet->muscles())
        if (const float d = glm::length(muscleMiddle(m, rig) - point); d < best) {
            best = d;
            nearest = &m;
        }
    SceneObject* muscleObject = nearest ? nearest->object.get() : nullptr;
    GenericDismembering* limb = muscleObject ? muscleObject->getComponent<GenericDismembering>() : nullptr;
    // When the nearest limb is already severed the blow is lost rather than passed to the next
    // nearest.
    return limb && !limb->m_severed ? limb : nullptr;
}

void GenericDismembering::Gather()
{
    // Gathering again after a severing would miss the colliders that LimbDie turned off, since
    // only enabled ones are collected, and DoRespawn could not restore them.
    if (m_gathered)
        return;
    RagdollPuppet* owner = owningPuppet(object());
    if (owner && !owner->isBuilt())
        return;  // a muscle to be: its bone is known once the puppet is built
    rbs.clear();
    cols.clear();
    meshes.clear();
    m_below.clear();
    mass = 0.0f;
    const MuscleCollision* marker = object().getComponent<MuscleCollision>();
    const HumanoidRig* rig = owner ? owner->targetRig() : nullptr;
    // The puppet path needs an owning puppet, its rig and the marker that names this muscle's
    // bone; if one is lacking, the object's own hierarchy is used.
    if (SceneObject* bone = rig && marker ? rig->boneObject(marker->bone) : nullptr)
        GatherOnPuppet(*bone);
    else
        GatherBelow();
    // Bodies of the limbs below count too: 2 and 1.5 give the loose copy a mass of 3.5.
    for (const Ref<RigidBody>& body : rbs)
        mass += body->mass;
    m_gathered = true;
}

void GenericDismembering::GatherOnPuppet(SceneObject& bone)
{
    m_bone = bone.ref();
    // Not checked for null, because Gather comes here only when an owning puppet was found.
    const RagdollPuppet& puppet = *owningPuppet(object());
    const HumanoidRig* rig = puppet.targetRig();
    // Muscles sit side by side under the puppet, so what hangs below the limb is found through
    // their bones: an upper arm also takes the forearm and hand.
    for (const Muscle& m : puppet.muscles())
        if (const SceneObject* muscleBone = rig->boneObject(m.bone); muscleBone && isAtOrUnder(*muscleBone, bone))
            if (SceneObject* muscleObject = m.object.get()) {
                AddBodiesOf(*muscleObject, false);
                if (GenericDismembering* below = muscleObject->getComponent<GenericDismembering>(); below && below != this)
                    m_below.push_back(below->ref<GenericDismembering>());
            }
    // Added first so that it becomes the base of the loose copy; an assigned mesh wins over the
    // bone's segment.
    if (SceneObject* own = mesh ? mesh.get() : bone.find(HumanoidRig::kSegmentName))
        addOnce(meshes, *own);
    for (BodySegment* segment : bone.getComponentsInChildren<BodySegment>(true))
        addOnce(meshes, segment->object());
}

void GenericDismembering::GatherBelow()
{
    m_bone = object().ref();
    AddBodiesOf(object(), true);
    for (GenericDismembering* limb : object().getComponentsInChildren<GenericDismembering>(true)) {
        if (SceneObject* drawn = limb->mesh.get())
            addOnce(meshes, *drawn);
        // The search can return this limb itself, which must not be listed as below itself.
        if (limb != this)
            m_below.push_back(limb->ref<GenericDismembering>());
    }
}

void GenericDismembering::AddBodiesOf(SceneObject& o, bool withChildren)
{
    const std::vector<RigidBody*> bodies = withChildren ? o.getComponentsInChildren<RigidBody>() : o.getComponents<RigidBody>();
    const std::vector<Collider*> colliders = withChildren ? o.getComponentsInChildren<Collider>() : o.getComponents<Collider>();
    for (RigidBody* body : bodies)
        if (body->isEnabled())
            rbs.push_back(body->ref<RigidBody>());
    for (Collider* collider : colliders)
        if (collider->isEnabled())
            cols.push_back(collider->ref<Collider>());
}

void GenericDismembering::FindManager()
{
    // A manager assigned in scene data wins over the one on the root. If neither exists the limb
    // can still be severed, but no character health is lowered.
    if (manager)
        return;
    SceneObject* root = object().root();
    if (DismemberManager* found = root->getComponent<DismemberManager>()) {
        manager = found->ref<DismemberManager>();
        return;
    }
    MyDebug::LogError(std::string(kNoManagerError) + root->name() + ").", &object());
}

void GenericDismembering::Cripple()
{
    DismemberManager* mgr = manager.get();
    if (!mgr || !DismemberTypes::IsWalkingPart(bodyPart))
        return;
    GameplayTrace::event(scene(), GameplayEvents::kCrippled).object(GameplayEvents::kWho, object().root());
    // Walking is taken away before OnCripple is raised, so its listeners see the result, which may
    // be a death.
    mgr->setCanWalk(false);
    mgr->OnCripple.invoke();
}

void GenericDismembering::TraceSevered()
{
    GameplayTrace::event(scene(), GameplayEvents::kLimbSevered)
        .object(GameplayEvents::kWho, object().root())
        .text("part", DismemberTypes::NameOf(bodyPart));
}

} // namespace torvel
