/*
 * Treats the player's stay in the volume as one visit, held in m_in, and switches spawners and
 * music at its start and end. Entering and leaving each act only when they change that flag, so
 * repeated contacts during a visit do not restart the music or show the persons again.
 */
#include "game/people/SpawnTrigger.h"

#include "game/frame/MyBgmManager.h"
#include "game/frame/MyCommon.h"
#include "game/people/Spawner.h"
#include "platform/audio/AudioClipField.h"
#include "platform/physics/Collider.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {
const auto registeredSpawnTrigger = ComponentType<SpawnTrigger>("SpawnTrigger")
                            .field("spawners", &SpawnTrigger::spawners)
                            .field("bgm", &SpawnTrigger::bgm);

void playFieldMusic()
{
    if (MyBgmManager* bgm = MyBgmManager::instance())
        bgm->PlayField();
}
} // namespace

bool SpawnTrigger::IsPlayerCollider(Collider& other)
{
    SceneObject* root = other.object().root();
    // Judged by the root, so a collider on any child object counts too.
    return root && (root->name() == MyCommon::playerRootName || root->compareTag(MyCommon::playerCarTag));
}

void SpawnTrigger::zoneEntered(Collider& other)
{
    if (m_in || !IsPlayerCollider(other))
        return;
    m_in = true;
    // Refs whose spawner no longer exists are passed over.
    for (const Ref<Spawner>& spawner : spawners)
        if (Spawner* s = spawner.get())
            s->ShowSpawnObjects();
    if (!bgm) {
        playFieldMusic();
        return;
    }
    if (MyBgmManager* music = MyBgmManager::instance())
        music->PlayBgm(bgm);
}

void SpawnTrigger::zoneLeft(Collider& other)
{
    if (!m_in || !IsPlayerCollider(other))
        return;
    m_in = false;
    for (const Ref<Spawner>& spawner : spawners)
        if (Spawner* s = spawner.get())
            s->HideSpawnObjects();
    playFieldMusic();
}

} // namespace torvel
