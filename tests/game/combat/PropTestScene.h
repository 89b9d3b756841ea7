#pragma once
// A scene for the prop tests: the registry, the shared material-sound player,
// a player whose body is animated (an idle state and a punch tagged "Attack")
// and whose hand carries a fist, and struck characters whose roots note every
// damage message they receive. A struck part is a body with its own collider,
// far from everything, so only the contacts a test makes reach the props.
#include "game/combat/DamageMessage.h"
#include "game/combat/HitSoundManager.h"
#include "game/combat/PropExtend.h"
#include "game/frame/MyCommon.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/ComponentType.h"
#include "support/TestWorld.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel::test {

inline constexpr const char* kPunchState = "Punch";
inline constexpr const char* kIdleState = "Idle";

inline std::shared_ptr<const AnimatorController> propController()
{
    auto asset = std::make_shared<AnimatorController>();
    asset->name = "PropParameters";
    asset->parameters.push_back({"PickUp", ParameterType::Trigger, 0.0f});
    LayerDef layer;
    layer.name = "Base";
    layer.states.push_back(StateDef{kIdleState, "", {}, -1, 1.0f, -1, true, {}});
    layer.states.push_back(StateDef{kPunchState, PropExtend::kAttackTag, {}, -1, 1.0f, -1, true, {}});
    asset->layers.push_back(layer);
    asset->finish();
    return asset;
}

inline AudioClipRef propClip(const std::string& name)
{
    return std::make_shared<AudioClip>(name, 100, 1, std::vector<float>(1000));  // 10 s
}

// Notes each damage message its object receives.
class DamageNotes final : public Component {
public:
    std::vector<Args> received;
    void ApplyDamage(const Args& param) { received.push_back(param); }
};

inline const auto kDamageNotesType =
    ComponentType<DamageNotes>("PropTestDamageNotes").operation(DamageMessage::kApplyDamage, &DamageNotes::ApplyDamage);

struct Struck {
    SceneObject* root = nullptr;
    SceneObject* part = nullptr;
    RigidBody* body = nullptr;
    DamageNotes* notes = nullptr;

    // A contact as the struck part's side reports it to the prop.
    Contact contact() const
    {
        Contact c;
        c.collider = part->getComponent<SphereCollider>()->ref<Collider>();
        if (body)
            c.rigidbody = body->ref<RigidBody>();
        c.object = part->ref();
        return c;
    }
    void moving(float speed) const { body->setVelocity(Vec3(speed, 0.0f, 0.0f)); }
};

// Whose clips an audio source has started, with the volume factor of each.
struct Played {
    std::string clip;
    float volume = 0.0f;
    bool operator==(const Played&) const = default;
};

inline std::vector<Played> playedOn(AudioSource& audio)
{
    std::vector<Played> played;
    for (const SourceVoice& v : audio.voices())
        played.push_back({v.clip ? v.clip->name() : "", v.volumeScale});
    return played;
}

class PropTestScene {
public:
    TestWorld w;
    Scene& scene = w.scene;
    HitSoundManager* hitSounds = nullptr;
    AudioSource* hitSoundAudio = nullptr;
    SceneObject* player = nullptr;
    Animator* playerAnim = nullptr;
    SceneObject* hand = nullptr;
    PropExtend* fist = nullptr;
    AudioSource* fistAudio = nullptr;

    PropTestScene()
    {
        buildHitSounds();
        buildPlayer();
        scene.createObject("GameFrame").addComponent<MyCommon>();
    }

    // A character root (named and tagged as asked) with one struck part.
    Struck character(const std::string& name, const std::string& tag, const Vec3& at)
    {
        SceneObject& root = scene.createObject(name);
        root.setTag(tag);
        root.transform().setPosition(at);
        return partOf(root);
    }
    // A struck part on a root that exists, which notes its damage messages.
    Struck partOf(SceneObject& root)
    {
        Struck s;
        s.root = &root;
        s.notes = &s.root->addComponent<DamageNotes>();
        s.part = &scene.createObject("Arm", s.root);
        s.part->addComponent<SphereCollider>().radius = 0.1f;
        s.body = &s.part->addComponent<RigidBody>();
        s.body->useGravity = false;
        s.body->drag = 0.0f;
        return s;
    }
    Struck townsperson(const Vec3& at = Vec3(10.0f, 0.0f, 0.0f))
    {
        return character("Taro", MyCommon::npcTag, at);
    }

    void punching(bool on) { playerAnim->Play(on ? kPunchState : kIdleState); }
    void seconds(float s) { w.scene.runSeconds(s, TestWorld::kStep); }

private:
    void buildHitSounds()
    {
        SceneObject& o = scene.createObject(HitSoundManager::kObjectName);
        o.setActive(false);
        hitSoundAudio = &o.addComponent<AudioSource>();
        hitSounds = &o.addComponent<HitSoundManager>();
        hitSounds->hitSe_Normal = propClip("hit_normal");
        hitSounds->hitSe_Glass = propClip("hit_glass");
        hitSounds->hitSe_Rock = propClip("hit_rock");
        hitSounds->hitSe_Fabric = propClip("hit_fabric");
        hitSounds->hitSe_Metal = propClip("hit_metal");
        hitSounds->hitSe_HumanParts = propClip("hit_flesh");
        o.setActive(true);
    }

    void buildPlayer()
    {
        player = &scene.createObject(MyCommon::playerRootName);
        player->setTag(MyCommon::playerRelationTag);
        SceneObject& body = scene.createObject("Body", player);
        playerAnim = &body.addComponent<Animator>();
        playerAnim->setController(propController());
        hand = &scene.createObject("Hand", &body);
        hand->setActive(false);
        fistAudio = &hand->addComponent<AudioSource>();
        fist = &hand->addComponent<PropExtend>();
        fist->propIdentify = HowAttackKind::Fist;
        fist->targetTag = "HumanParts";
        fist->soundLowHit = propClip("punch_low");
        fist->soundHit = propClip("punch");
        fist->velocityHit = 5.0f;
        hand->setActive(true);
    }
};

} // namespace torvel::test
