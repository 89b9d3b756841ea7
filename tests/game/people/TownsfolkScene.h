#pragma once
// Townspeople laid out as the game lays them out, without physics, built by
// CharacterBuilder: a root tagged "PlayerAI" with PersonIndividualManager,
// HealthManager (30) and TalkingManager (its speech line on a UiText the test
// reads), a body child with a FightEncounter and a ball collider, and under the
// body the "SearchFightingTrigger" with SearchFighting. Trigger and contact hooks are
// called directly with the visitor's collider, so a test says exactly who came
// in. The money store lives in a temporary file.
#include "game/combat/HealthManager.h"
#include "game/frame/MyCommon.h"
#include "game/people/FightEncounter.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/SearchFighting.h"
#include "game/people/TalkingManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/core/Language.h"
#include "platform/physics/Contact.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "support/CharacterBuilder.h"
#include "support/TempStoreDir.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>

namespace torvel::test {

class TownsfolkScene {
public:
    TestWorld world;

    TownsfolkScene()
    {
        Language::set(SystemLanguage::English);
        m_previousStore = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_dir.file()));
        money = &world.scene.createObject("MoneyManager").addComponent<MoneyManager>();
    }
    ~TownsfolkScene()
    {
        PlayerPrefs::install(m_previousStore);
        Language::resetToEnvironment();
        MyCommon::playerController.reset();
    }
    TownsfolkScene(const TownsfolkScene&) = delete;
    TownsfolkScene& operator=(const TownsfolkScene&) = delete;

    TestCharacter person(const std::string& name, MateGroup group = MateGroup::None,
                         const std::string& targetTag = MyCommon::npcTag)
    {
        return CharacterBuilder(world.scene, name)
            .withBody("Body")
            .tagged(MyCommon::npcTag)
            .bodyCollider(0.3f)
            .fighting(targetTag, CharacterBuilder::On::Body)
            .seeing()
            .withHealth(30.0f)
            .talking()
            .asPerson(Identify::StudentNormal, group)
            .labelled()
            .build();
    }

    // A player root "Player" with a body, registered as the player's body.
    SceneObject& player()
    {
        SceneObject& root = world.scene.createObject(MyCommon::playerRootName);
        root.setTag(MyCommon::playerRelationTag);
        root.addComponent<HealthManager>().health = 100.0f;
        SceneObject& body = world.scene.createObject("PlayerBody", &root);
        body.setTag(MyCommon::playerRelationTag);
        body.addComponent<SphereCollider>().radius = 0.3f;
        MyCommon::playerController = body.ref();
        return root;
    }

    // Starts everything made so far.
    void start() { world.frame(); }

    static void enters(const TestCharacter& watcher, Collider& visitor)
    {
        static_cast<Component*>(watcher.search)->zoneEntered(visitor);
    }
    static void leaves(const TestCharacter& watcher, Collider& visitor)
    {
        static_cast<Component*>(watcher.search)->zoneLeft(visitor);
    }
    static void bumps(const TestCharacter& p, SceneObject& otherBody)
    {
        Contact contact;
        contact.object = otherBody.ref();
        static_cast<Component*>(p.fight)->contactBegan(contact);
    }

    MoneyManager* money = nullptr;

private:
    TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previousStore;
};

} // namespace torvel::test
