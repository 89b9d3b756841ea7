#pragma once
// Hand-built characters for tests that need a character without its prefab: a
// root with an optional body child, and each part added on request in the
// order of the calls (the order their hooks then run in), so a test builds
// just the parts its fault needs. TestCharacter holds what was built; parts not
// asked for stay null.
#include "game/combat/DamageMessage.h"
#include "game/combat/DamageUI.h"
#include "game/combat/HealthManager.h"
#include "game/people/FightEncounter.h"
#include "game/people/PersonIndividualManager.h"
#include "game/people/SearchFighting.h"
#include "game/people/TalkingManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/SphereCollider.h"
#include "platform/puppet/BloodSplashEmitter.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"

#include <cassert>
#include <memory>
#include <string>

namespace torvel::test {

struct TestCharacter {
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    HealthManager* health = nullptr;
    Animator* anim = nullptr;
    AudioSource* audio = nullptr;
    BloodSplashEmitter* blood = nullptr;
    UiText* number = nullptr;  // the damage number
    PersonIndividualManager* person = nullptr;
    FightEncounter* fight = nullptr;
    TalkingManager* talking = nullptr;
    SearchFighting* search = nullptr;
    UiText* label = nullptr;   // the person's name
    UiText* speech = nullptr;  // what the person says
    SceneObject* iconAngry = nullptr;
    SceneObject* iconScared = nullptr;

    void hit(const Args& message) const { root->sendMessage(DamageMessage::kApplyDamage, message); }
    bool guard() const
    {
        anim->Play("Guard");
        return anim->GetCurrentStateTag(0) == HealthManager::kGuardTag;
    }
    int voiceCount(const AudioClipRef& clip) const
    {
        int n = 0;
        for (const SourceVoice& v : audio->voices())
            n += v.clip == clip ? 1 : 0;
        return n;
    }
    Collider& collider() const { return *body->getComponent<Collider>(); }
    void setHealth(float value) const { health->m_currentHealth = value; }
};

class CharacterBuilder {
public:
    CharacterBuilder(Scene& scene, std::string name) : m_scene(scene), m_name(std::move(name))
    {
        m_built.root = &m_scene.createObject(m_name);
    }

    CharacterBuilder& tagged(const std::string& tag)
    {
        m_built.root->setTag(tag);
        if (m_built.body)
            m_built.body->setTag(tag);
        return *this;
    }
    CharacterBuilder& withBody(const std::string& name)
    {
        m_built.body = &m_scene.createObject(name, m_built.root);
        return *this;
    }
    CharacterBuilder& bodyCollider(float radius)
    {
        body().addComponent<SphereCollider>().radius = radius;
        return *this;
    }
    CharacterBuilder& animated(std::shared_ptr<const AnimatorController> controller)
    {
        m_built.anim = &body().addComponent<Animator>();
        m_built.anim->setController(std::move(controller));
        return *this;
    }
    CharacterBuilder& voiced()
    {
        m_built.audio = &m_built.root->addComponent<AudioSource>();
        return *this;
    }
    // Blood splash and the damage number above the head.
    CharacterBuilder& bleeding()
    {
        m_built.blood = &m_built.root->addComponent<BloodSplashEmitter>();
        SceneObject& display = m_scene.createObject("DamageText", m_built.root);
        m_built.number = &display.addComponent<UiText>();
        display.addComponent<DamageUI>();
        return *this;
    }
    CharacterBuilder& withHealth(float health, AudioClipRef voiceDamage = {}, AudioClipRef voiceDie = {})
    {
        m_built.health = &m_built.root->addComponent<HealthManager>();
        m_built.health->health = health;
        m_built.health->voiceDamage = std::move(voiceDamage);
        m_built.health->voiceDie = std::move(voiceDie);
        return *this;
    }
    enum class On { Root, Body };

    CharacterBuilder& fighting(const std::string& targetTag, On where)
    {
        m_built.fight = &(where == On::Body ? body() : *m_built.root).addComponent<FightEncounter>();
        m_built.fight->targetTag = targetTag;
        return *this;
    }
    // The "SearchFightingTrigger" under the body.
    CharacterBuilder& seeing()
    {
        SceneObject& trigger = m_scene.createObject(SearchFighting::kObjectName, &body());
        m_built.search = &trigger.addComponent<SearchFighting>();
        return *this;
    }
    // The speech line goes to a UiText of its own, where a test reads it.
    CharacterBuilder& talking()
    {
        m_built.talking = &m_built.root->addComponent<TalkingManager>();
        m_built.speech = &m_scene.createObject(m_name + "Speech").addComponent<UiText>();
        m_built.talking->textTalkingContent = m_built.speech->ref<UiText>();
        return *this;
    }
    CharacterBuilder& asPerson(Identify identify, MateGroup group = MateGroup::None)
    {
        m_built.person = &m_built.root->addComponent<PersonIndividualManager>();
        m_built.person->identify = identify;
        m_built.person->mateGroup = group;
        if (m_built.fight)
            m_built.person->m_fightEnc = m_built.fight->ref<FightEncounter>();
        return *this;
    }
    // The name label and the angry and scared icons a person shows.
    CharacterBuilder& labelled()
    {
        assert(m_built.person && "a label belongs to a person: call asPerson first");
        m_built.label = &m_scene.createObject(m_name + "Label").addComponent<UiText>();
        m_built.person->m_textName = m_built.label->ref<UiText>();
        m_built.iconAngry = &m_scene.createObject(m_name + "Angry");
        m_built.iconScared = &m_scene.createObject(m_name + "Scared");
        m_built.person->m_iconAngry = m_built.iconAngry->ref();
        m_built.person->m_iconScared = m_built.iconScared->ref();
        return *this;
    }

    TestCharacter build() const { return m_built; }

private:
    SceneObject& body()
    {
        assert(m_built.body && "call withBody first");
        return *m_built.body;
    }

    Scene& m_scene;
    std::string m_name;
    TestCharacter m_built;
};

} // namespace torvel::test
