#pragma once
// Plays a controller asset on its object: parameters, layers, states,
// transitions and cross-fades; fires clip events as named messages on its own
// object (SceneObject::sendMessage, so every component with an operation of
// that name receives it); poses the HumanoidRig on its object or below it; and
// moves its object by the clips' root travel while applyRootMotion is on.
// The AnimationService advances it in the animation stage of the frame, with
// the scene clock's deltaTime. Hooks: created (binds the controller), enabled
// (joins the service).
#include "platform/anim/AnimAssetRef.h"
#include "platform/anim/AnimatorLayer.h"
#include "platform/anim/HumanBodyBones.h"
#include "platform/anim/StateMachineBehaviour.h"
#include "platform/scene/Component.h"
#include "platform/scene/DetailThrottle.h"

#include <memory>
#include <string>
#include <vector>

namespace torvel {

class HumanoidRig;

class Animator final : public Component {
public:
    ControllerRef controller;     // designer field: the controller's name in anim/
    bool applyRootMotion = true;  // clips with root travel move the object
    float speed = 1.0f;           // multiplies every state's speed

    // Replaces the controller and starts every layer in its default state.
    void setController(std::shared_ptr<const AnimatorController> asset);
    const AnimatorController* controllerAsset() const { return m_bound.get(); }

    // Parameters. An unknown name (or one of another kind) is logged once and ignored.
    void SetFloat(const std::string& name, float value);
    void SetInteger(const std::string& name, int value);
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    bool GetBool(const std::string& name) const;

    // Jumps to a state at once (no fade); the state hooks run before it returns.
    // "Layer.State" is accepted too. An unknown state is logged and ignored.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);
    void CrossFade(const std::string& stateName, float duration, int layer = 0, float normalizedTime = 0.0f);
    bool HasState(const std::string& stateName, int layer = 0) const;

    // The current state is the destination as soon as a transition is taken.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    std::string GetCurrentStateTag(int layer = 0) const;
    std::string GetCurrentStateName(int layer = 0) const;
    bool IsTag(int layer, const std::string& tag) const;
    float normalizedTime(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;

    int layerCount() const { return static_cast<int>(m_layers.size()); }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Every clip the controller's states use, with its length in seconds.
    const std::vector<ClipInfo>& clips() const;
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    // Root travel of the last update, in world space, whether applied or not.
    Vec3 deltaPosition() const { return m_deltaPosition; }
    Quat deltaRotation() const { return m_deltaRotation; }

    // One animation step: the AnimationService calls it; tests may too.
    void update(float deltaTime);
    // Animated on one frame in `stride` only, catching up the time skipped:
    // for someone nobody looks at closely. 1, every frame, by default.
    void setDetailStride(int stride) { m_detail.setStride(stride); }

protected:
    void created() override;
    void enabled() override;

private:
    friend class AnimationService;

    int parameter(const std::string& name, ParameterType type) const;
    AnimatorLayer* layerAt(int layer);
    const AnimatorLayer* layerAt(int layer) const;
    int findState(const AnimatorLayer& layer, const std::string& stateName) const;
    void runCalls();
    void dispatch(const LayerCall& call);
    void applyRoot(const RootDelta& root);
    void pose();
    HumanoidRig* rig() const;

    std::shared_ptr<const AnimatorController> m_bound;
    AnimatorParameters m_params;
    std::vector<AnimatorLayer> m_layers;
    // Per layer, per state: this animator's own behaviour instances.
    std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>> m_behaviours;
    std::vector<LayerCall> m_calls;
    std::size_t m_callIndex = 0;
    bool m_runningCalls = false;
    bool m_registered = false;  // in the AnimationService's list
    DetailThrottle m_detail;
    Vec3 m_deltaPosition{0.0f};
    Quat m_deltaRotation = kIdentityRotation;
    mutable Ref<HumanoidRig> m_ownRig;  // the rig on this object, once found
};

} // namespace torvel
