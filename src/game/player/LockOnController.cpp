/*
 * Trigger callbacks pick the target and the frame update acts on it, sharing the lock flag, the
 * target's body and its person. Both callbacks filter the collider through characterOf and then
 * compare the root's first child, not the root, with the stored target. tick turns the parent only
 * while every reference resolves and the person has health left, and it ends the lock itself when
 * the body is inactive or too far off.
 */
#include "game/player/LockOnController.h"

#include "game/combat/HealthManager.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace torvel {
namespace {

const auto registeredLockOnController = ComponentType<LockOnController>("LockOnController");

SceneObject* lockOnBodyOf(SceneObject& root) { return root.child(0); }

} // namespace

void LockOnController::started()
{
    m_rootSelf = object().root()->ref();
    if (SceneObject* parent = transform().parentObject())
        m_parent = parent->ref();
}

void LockOnController::tick()
{
    SceneObject* parent = m_parent.get();
    const SceneObject* target = m_lockOnTarget.get();
    // Lost health only suspends the turning: flag and target stay, and the distance test below is
    // not reached.
    if (!m_isLookOn || !parent || !target || !targetLives())
        return;
    const Vec3 toTarget = target->transform().position() - parent->transform().position();
    const float length = glm::length(toTarget);
    if (length > kLostReach || !target->activeInHierarchy()) {
        m_isLookOn = false;
        m_lockOnTarget = {};
        return;
    }
    // The cross product of the unit direction with up has the sine of their angle as its length,
    // so near zero means vertical. The length is tested first, which keeps the division from
    // meeting zero.
    const Vec3 up(0.0f, 1.0f, 0.0f);
    // Straight above or below, or on the same spot, there is no facing to turn to.
    if (length < 1e-4f || glm::length(glm::cross(toTarget / length, up)) < 1e-4f)
        return;
    // The direction keeps its vertical part, so the parent also pitches toward a higher or lower
    // target.
    parent->transform().setRotation(glm::quatLookAtLH(toTarget / length, up));
}

void LockOnController::zoneEntered(Collider& other)
{
    SceneObject* root = characterOf(other);
    SceneObject* body = root ? lockOnBodyOf(*root) : nullptr;
    // A character with several colliders enters once for each; the repeats stop here.
    if (!root || body == m_lockOnTarget.get())
        return;
    m_isLookOn = true;
    PersonIndividualManager* person = root->getComponent<PersonIndividualManager>();
    m_piMgr = person ? person->ref<PersonIndividualManager>() : Ref<PersonIndividualManager>();
    m_lockOnTarget = body ? body->ref() : Ref<SceneObject>();
}

// The identity of the last target is kept: only entering changes it.
void LockOnController::zoneLeft(Collider& other)
{
    SceneObject* root = characterOf(other);
    if (!root || !m_lockOnTarget || lockOnBodyOf(*root) != m_lockOnTarget.get())
        return;
    m_isLookOn = false;
    m_lockOnTarget = {};
}

SceneObject* LockOnController::characterOf(Collider& other) const
{
    SceneObject& touched = other.object();
    if (touched.name() == kSearchFightingName)
        return nullptr;
    SceneObject* root = touched.root();
    if (root == m_rootSelf.get() || root->tag().find(kCharacterTag) == std::string::npos)
        return nullptr;
    return root;
}

bool LockOnController::targetLives() const
{
    const PersonIndividualManager* person = m_piMgr.get();
    if (!person)
        return false;
    // Health is looked up on the person's root at each call, and a missing component counts as not
    // living.
    const HealthManager* health = person->object().root()->getComponent<HealthManager>();
    return health && health->GetCurrentHealth() > 0.0f;
}

} // namespace torvel
