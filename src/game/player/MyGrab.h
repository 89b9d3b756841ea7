#pragma once
// Grabbing a knocked-out townsperson's ragdoll and dragging it. When a body
// part of a knocked-out person enters this object's trigger volume, the grab
// prompt shows on the information line; "toggleGrabBtn" then fixes that part
// to GrabPoint with a rigid joint, makes this object's body heavier and the
// player's puppet solver finer, keeps the held person limp and slows the
// player to walking speed; the button again, or the key X, lets go, and no
// new grab comes within a second. The prompt is emptied while there is no
// candidate and while something is held. Writes "grab" and "release" to the
// gameplay trace. Uses started, tick, zoneEntered.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>

namespace torvel {

class Collider;
class ConfigurableJoint;
class MyController;
class PersonIndividualManager;
class PuppetBehaviour;
class RagdollPuppet;
class RigidBody;
class UiText;

class MyGrab final : public Component {
public:
    static constexpr float massMlp = 5.0f;
    static constexpr int solverIterationMlp = 10;
    static constexpr float kRegrabSeconds = 1.0f;  // game time after a release
    static constexpr const char* kReleaseKey = "X";
    static constexpr const char* kTextInfoPath = "_HudCanvas/TextInfo2";
    static constexpr const char* kPromptJapanese = "[掴む]";
    static constexpr const char* kPromptEnglish = "[Grab]";

    // Designer fields.
    Ref<RagdollPuppet> ragdollPuppet;
    Ref<MyController> userControl;
    std::int32_t grabLayer = 0;
    Ref<UiText> textInfo;
    Ref<SceneObject> GrabPoint;

    bool CanGrab() const;
    void SetTarget(Collider& collider);
    void Grab();
    void Release();

    bool isGrabbing() const { return grabbed; }
    SceneObject* grabTarget() const { return m_nowGrabTarget.get(); }

    // Public so that a test can enter with colliders of its own.
    void zoneEntered(Collider& other) override;

protected:
    void started() override;
    void tick() override;

private:
    void ClearTarget();
    void ShowPrompt();
    bool ReleaseKeyWentDown();
    bool UnpinAll(RagdollPuppet& puppet);
    void HoldWithJoint(RigidBody& body);
    void ScaleSolver(bool finer);
    void Trace(const char* event);

    bool grabbed = false;
    Ref<RigidBody> r;
    Ref<Collider> c;
    Ref<PuppetBehaviour> otherPuppet;
    Ref<Collider> otherCollider;
    Ref<ConfigurableJoint> joint;
    float nextGrabTime = 0.0f;
    Ref<SceneObject> m_nowGrabTarget;
    Ref<Collider> m_nowGrabTargetCollider;
    Ref<PersonIndividualManager> m_grabTargetPiMgr;
    bool m_releaseKeyHeld = false;
};

} // namespace torvel
