/*
 * Building and running are kept apart: the constructor and person() only assemble objects, and no
 * frame runs until start(), so a test can still change fields in between. The constructor first
 * swaps in a preference store on a temporary directory, and the destructor puts the earlier one
 * back, which keeps records from leaking between tests. Characters share one animator layout from
 * healthController(), and blow() makes the messages they are hit with.
 */
#pragma once
// A scene with the shared hit effects, a store for the records, the music and
// game-over singletons, the registry and a player, where a test builds the
// characters it hits (through CharacterBuilder): a root with HealthManager,
// its animation, voice source, blood splash and damage number, and for
// townspeople their fight and identity card.
#include "game/combat/BloodDecalManager.h"
#include "game/combat/DamageMessage.h"
#include "game/combat/DamageUI.h"
#include "game/combat/HealthManager.h"
#include "game/frame/MyBgmManager.h"
#include "game/frame/MyCommon.h"
#include "game/frame/MyGameManager.h"
#include "game/people/FightEncounter.h"
#include "game/people/PersonIndividualManager.h"
#include "game/progress/ChallengeRecordManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/puppet/BloodSplashEmitter.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/UiText.h"
#include "support/CharacterBuilder.h"
#include "support/TempStoreDir.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel::test {

// The parameters and states the health component names, without transitions,
// so a fired trigger stays set where a test can read it.
inline std::shared_ptr<const AnimatorController> healthController()
{
    auto asset = std::make_shared<AnimatorController>();
    asset->name = "HealthParameters";
    // Starts at 1 rather than 0 so that a test can see when death sets it to 0.
    asset->parameters.push_back({HealthManager::kForwardParameter, ParameterType::Float, 1.0f});
    asset->parameters.push_back({HealthManager::kIsDieParameter, ParameterType::Bool, 0.0f});
    asset->parameters.push_back({HealthManager::kDieTrigger, ParameterType::Trigger, 0.0f});
    auto still = std::make_shared<AnimationClip>();
    still->name = "Still";
    const std::vector<Motion> motion{Motion{still, 0.0f}};
    LayerDef layer;
    layer.name = "Base";
    layer.states.push_back(StateDef{"Idle", "", motion, -1, 1.0f, -1, true, {}});
    layer.states.push_back(StateDef{HealthManager::kDamageState, "", motion, -1, 1.0f, -1, true, {}});
    // The only state with the guard tag, so a character counts as guarding by tag just while this
    // state is current.
    layer.states.push_back(StateDef{"Guard", HealthManager::kGuardTag, motion, -1, 1.0f, -1, true, {}});
    asset->layers.push_back(layer);
    asset->finish();
    return asset;
}

inline AudioClipRef testClip(const std::string& name)
{
    // 1000 silent samples at 100 per second on one channel.
    return std::make_shared<AudioClip>(name, 100, 1, std::vector<float>(1000));  // 10 s
}

class HealthTestWorld {
public:
    TestWorld w;
    TempStoreDir dir;
    // Declared after dir on purpose: members are initialised in order of declaration, and the
    // initialiser of this one needs the path from dir.
    std::shared_ptr<PreferenceStore> previousStore;
    ParticleEffect* effectHit = nullptr;
    ParticleEffect* effectHitHigh = nullptr;
    AudioClipRef field = testClip("field");
    AudioClipRef gameOver = testClip("gameover");
    AudioClipRef voiceDamage = testClip("ouch");
    AudioClipRef voiceDie = testClip("scream");
    AudioSource* music = nullptr;
    SceneObject* gameOverPanel = nullptr;
    UiText* gameOverText = nullptr;
    ChallengeRecordManager* records = nullptr;
    BloodDecalManager* decals = nullptr;
    TestCharacter player;

    HealthTestWorld() : previousStore(PlayerPrefs::install(std::make_shared<PreferenceStore>(dir.file())))
    {
        effectHit = &effect(HealthManager::kHitEffectName);
        effectHitHigh = &effect(HealthManager::kHitEffectHighName);
        SceneObject& frame = w.scene.createObject("GameFrame");
        // The player is already in the scene when the components below are added to the frame
        // object.
        buildPlayer();
        frame.addComponent<MyCommon>();
        records = &frame.addComponent<ChallengeRecordManager>();
        buildMusic();
        buildGameOver();
    }
    // Runs before the members are destroyed, so the earlier store is back in place while the
    // temporary directory still exists.
    ~HealthTestWorld() { PlayerPrefs::install(previousStore); }
    // A copy would point into the other world's scene and would put the earlier store back a
    // second time.
    HealthTestWorld(const HealthTestWorld&) = delete;
    HealthTestWorld& operator=(const HealthTestWorld&) = delete;

    // A townsperson of that identity; call start() once every character is built.
    TestCharacter person(Identify identify = Identify::StudentNormal, float health = 1000.0f)
    {
        TestCharacter c = character("Taro", health)
                              .fighting(MyCommon::playerRelationTag, CharacterBuilder::On::Root)
                              .asPerson(identify)
                              .build();
        // Set after build() but still before the first frame.
        c.root->setTag(MyCommon::npcTag);
        return c;
    }

    // The first frame. Blows sent before it are ignored, and a character built with a health of 0
    // dies in it.
    void start() { w.frame(); }
    void seconds(float s) { w.scene.runSeconds(s, TestWorld::kStep); }

private:
    ParticleEffect& effect(const char* name)
    {
        ParticleEffect& e = w.scene.createObject(name).addComponent<ParticleEffect>();
        // With no start of its own and no looping, an effect that is alive in a test was started
        // by a blow.
        e.playOnAwake = false;
        e.looping = false;
        return e;
    }

    // Body and health as every character the tests hit has them.
    CharacterBuilder character(const std::string& name, float health)
    {
        // Both the player and the townspeople come from here, so they differ only in what the
        // caller adds. The body is named after its root, as in TaroBody for Taro; people share
        // these names, so tests tell them apart by pointer.
        CharacterBuilder c(w.scene, name);
        c.withBody(name + "Body").animated(healthController()).voiced().bleeding();
        c.withHealth(health, voiceDamage, voiceDie);
        return c;
    }

    void buildPlayer()
    {
        player = character(MyCommon::playerRootName, 1000.0f).build();
        player.root->setTag(MyCommon::playerRelationTag);
        // Set before the first frame; the same component serves people, where the flag keeps its
        // default.
        player.health->isPlayer = true;
        w.scene.createObject("Puppet", player.root);
        // Sits on the body and not on the root, and only the player has one: it counts the
        // player's knock-outs.
        decals = &player.body->addComponent<BloodDecalManager>();
    }

    void buildMusic()
    {
        SceneObject& o = w.scene.createObject("Bgm");
        music = &o.addComponent<AudioSource>();
        music->setLoop(true);
        MyBgmManager& bgm = o.addComponent<MyBgmManager>();
        bgm.field = field;
        bgm.gameOver = gameOver;
    }

    void buildGameOver()
    {
        // The text is a child of the panel and the panel a child of the canvas, so showing or
        // hiding the panel takes the text with it.
        SceneObject& canvas = w.scene.createObject("_HudCanvas");
        gameOverPanel = &w.scene.createObject("PanelGameOver", &canvas);
        gameOverText = &w.scene.createObject("TextGameOver", gameOverPanel).addComponent<UiText>();
        MyGameManager& game = canvas.addComponent<MyGameManager>();
        game.m_panelGameOver = gameOverPanel->ref();
        game.m_textGameOver = gameOverText->ref<UiText>();
    }
};

// The defaults make a complete message that a townsperson accepts and that counts as a knock-out
// if it kills. The attacker is left empty unless a test needs the fight to find a target.
inline Args blow(float amount, HowAttackKind kind = HowAttackKind::Fist, Ref<SceneObject> attacker = {})
{
    return DamageMessage::make(amount, Vec3(1.0f, 2.0f, 3.0f), kind, std::move(attacker));
}

} // namespace torvel::test
