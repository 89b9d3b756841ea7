#pragma once
// Townspeople laid out as the game lays them out, without physics: a root
// tagged "PlayerAI" with PersonIndividualManager, HealthManager (30) and
// TalkingManager (its speech line on a UiText the test reads), a body child
// with a FightEncounter and a ball collider, and under the body the
// "SearchFightingTrigger" with SearchFighting. Trigger and contact hooks are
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
#include "support/TempStoreDir.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>

namespace torvel::test {

struct Townsperson {
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    PersonIndividualManager* person = nullptr;
    HealthManager* health = nullptr;
    TalkingManager* talking = nullptr;
    FightEncounter* encounter = nullptr;
    SearchFighting* search = nullptr;
    UiText* label = nullptr;
    UiText* speech = nullptr;
    SceneObject* iconAngry = nullptr;
    SceneObject* iconScared = nullptr;

    Collider& collider() const { return *body->getComponent<Collider>(); }
    void setHealth(float value) const { health->m_currentHealth = value; }
};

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

    Townsperson person(const std::string& name, MateGroup group = MateGroup::None,
                       const std::string& targetTag = MyCommon::npcTag)
    {
        Townsperson p;
        p.root = &world.scene.createObject(name);
        p.root->setTag(MyCommon::npcTag);
        p.body = &world.scene.createObject("Body", p.root);
        p.body->setTag(MyCommon::npcTag);
        p.body->addComponent<SphereCollider>().radius = 0.3f;
        p.encounter = &p.body->addComponent<FightEncounter>();
        p.encounter->targetTag = targetTag;
        SceneObject& trigger = world.scene.createObject(SearchFighting::kObjectName, p.body);
        p.search = &trigger.addComponent<SearchFighting>();

        p.health = &p.root->addComponent<HealthManager>();
        p.health->health = 30.0f;
        p.talking = &p.root->addComponent<TalkingManager>();
        p.speech = &world.scene.createObject(name + "Speech").addComponent<UiText>();
        p.talking->textTalkingContent = p.speech->ref<UiText>();
        p.person = &p.root->addComponent<PersonIndividualManager>();
        p.person->mateGroup = group;
        p.person->m_fightEnc = p.encounter->ref<FightEncounter>();
        p.label = &world.scene.createObject(name + "Label").addComponent<UiText>();
        p.person->m_textName = p.label->ref<UiText>();
        p.iconAngry = &world.scene.createObject(name + "Angry");
        p.iconScared = &world.scene.createObject(name + "Scared");
        p.person->m_iconAngry = p.iconAngry->ref();
        p.person->m_iconScared = p.iconScared->ref();
        return p;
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

    static void enters(const Townsperson& watcher, Collider& visitor)
    {
        static_cast<Component*>(watcher.search)->zoneEntered(visitor);
    }
    static void leaves(const Townsperson& watcher, Collider& visitor)
    {
        static_cast<Component*>(watcher.search)->zoneLeft(visitor);
    }
    static void bumps(const Townsperson& p, SceneObject& otherBody)
    {
        Contact contact;
        contact.object = otherBody.ref();
        static_cast<Component*>(p.encounter)->contactBegan(contact);
    }

    MoneyManager* money = nullptr;

private:
    TempStoreDir m_dir;
    std::shared_ptr<PreferenceStore> m_previousStore;
};

} // namespace torvel::test
