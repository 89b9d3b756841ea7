/*
 * Finds the player by object name in a scene and keeps static references to its root, its first
 * two children and three of its components, which the rest of the game reads. Created fills them
 * when the scene is in front or comes to the front, and started tries once more if the root is
 * still missing. The getters, the hide and show calls and the mate test read these shared
 * references afresh on each call, so they do nothing or return null or false while the player is
 * absent.
 */
#include "game/frame/MyCommon.h"

#include "game/combat/BloodDecalManager.h"
#include "game/combat/HealthManager.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

// Runs during static initialization, so the enum's value names and the component type are known
// before any scene asks for them.
const bool registeredMyCommon = [] {
    registerEnum<HowAttackKind>("HowAttackKind", {{"NonPlayer", 0},
                                                  {"Fist", 1},
                                                  {"Kick", 2},
                                                  {"Car", 3},
                                                  {"Train", 4},
                                                  {"Bat", 5},
                                                  {"Chair", 6},
                                                  {"Block", 7},
                                                  {"Hanmmer", 8},
                                                  {"Sword", 9}});
    ComponentType<MyCommon>("MyCommon");
    return true;
}();

template <class T>
Ref<T> firstBelow(SceneObject* root)
{
    T* found = root ? root->getComponentInChildren<T>(true) : nullptr;
    return found ? found->template ref<T>() : Ref<T>();
}

Ref<SceneObject> childRef(SceneObject* root, std::size_t index)
{
    // With a single child, index 0 gives that child and index 1 an empty reference; a null root
    // gives empty for both.
    SceneObject* child = root && index < root->childCount() ? root->child(index) : nullptr;
    return child ? child->ref() : Ref<SceneObject>();
}

void placeAt(SceneObject* object, const Vec3& position)
{
    if (object)
        object->transform().setPosition(position);
}

} // namespace

// Filled in created: a scene file gives every component its created hook only
// once the whole file is built, and before anything of it starts. A scene that
// loads beside the one in front leaves the registry to that one and fills it
// when it comes to the front itself, before its first frame's hooks.
void MyCommon::created()
{
    // Registered even when the scene is in front already, so a later return to the front fills the
    // references again.
    scene().callWhenInFront(*this, [this] { FillFrom(scene()); });
    if (scene().isInFront())
        FillFrom(scene());
}

// A scene built from code may add the player after the registry.
void MyCommon::started()
{
    // Looks again only when the root is missing; a root found in created is kept as it was found.
    if (!playerTranform)
        FillFrom(scene());
    if (!playerTranform)
        reportUnresolved(std::string("the player's root, the object \"") + playerRootName + "\"");
}

void MyCommon::FillFrom(Scene& scene)
{
    // Every reference is assigned even when no root is found, so none is left over from an earlier
    // scene.
    SceneObject* root = scene.find(playerRootName);
    playerTranform = root ? root->ref() : Ref<SceneObject>();
    playerController = childRef(root, 0);
    playerPuppet = childRef(root, 1);
    // Health is taken from the root itself, while the puppet and the decals are searched for from
    // the root downwards.
    HealthManager* health = root ? root->getComponent<HealthManager>() : nullptr;
    m_playerHealthMgr = health ? health->ref<HealthManager>() : Ref<HealthManager>();
    m_playerRagdollPuppet = firstBelow<RagdollPuppet>(root);
    m_bloodDecalMgr = firstBelow<BloodDecalManager>(root);
}

HealthManager* MyCommon::GetPlayerHealthManager() { return m_playerHealthMgr.get(); }

RagdollPuppet* MyCommon::GetPlayerRagdollPuppet() { return m_playerRagdollPuppet.get(); }

BloodDecalManager* MyCommon::GetPlayerBloodDecalManager()
{ return m_bloodDecalMgr.get(); }

void MyCommon::HidePlayerObject()
{
    if (SceneObject* root = playerTranform.get())
        root->setActive(false);
}

void MyCommon::ShowPlayerObject()
{
    if (SceneObject* root = playerTranform.get())
        root->setActive(true);
}

void MyCommon::ShowPlayerObject(const Vec3& position)
{
    // The root goes first, since moving a parent carries its children along and would shift any
    // already placed.
    placeAt(playerTranform.get(), position);
    placeAt(playerController.get(), position);
    placeAt(playerPuppet.get(), position);
    ShowPlayerObject();
}

bool MyCommon::IsMate(const PersonIndividualManager& myPiMgr, const PersonIndividualManager& otherPiMgr)
{
    // Two people who both have no group do not count as mates through it; the test then falls to
    // whether the first follows the player.
    if (myPiMgr.mateGroup != MateGroup::None && myPiMgr.mateGroup == otherPiMgr.mateGroup)
        return true;
    return IsMate(myPiMgr);
}

bool MyCommon::IsMate(const PersonIndividualManager& myPiMgr)
{
    SceneObject* body = playerController.get();
    // The check on body matters: without it, an empty following target would equal a missing
    // player.
    return myPiMgr.isFollowing && body && myPiMgr.followingTarget.get() == body;
}

} // namespace torvel
