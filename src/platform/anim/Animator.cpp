/*
 * Runs an animator's layers and turns their results into hook calls, named messages, root travel
 * and a rig pose. Binding a controller, cross-fading and stepping all hand m_calls to the layers,
 * and runCalls then dispatches what was queued, so hooks and events run after the layers have
 * finished their work. Each update steps every layer, runs the calls, moves the object and poses
 * the rig, in that order. Without a controller there are no layers, and the state queries return
 * empty or zero values.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationService.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/anim/StateMotion.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <set>

namespace torvel {
namespace {

// Registered during static initialisation. Clip events are sent as messages, so they can reach the
// operations listed here by these names.
const auto registeredAnimator = ComponentType<Animator>("Animator")
                            .field("controller", &Animator::controller)
                            .field("applyRootMotion", &Animator::applyRootMotion)
                            .field("speed", &Animator::speed)
                            .operation("SetTrigger", &Animator::SetTrigger)
                            .operation("ResetTrigger", &Animator::ResetTrigger)
                            .operation("SetBool", &Animator::SetBool)
                            .operation("SetFloat", &Animator::SetFloat)
                            .operation("SetInteger", &Animator::SetInteger);

// Once per controller and name for the whole process: 200 townspeople sharing
// one controller would otherwise write 200 identical lines.
void warnOnce(const Animator& a, const std::string& what, const std::string& name)
{
    static std::set<std::string> warned;
    const std::string controllerName = a.controllerAsset() ? a.controllerAsset()->name : std::string("(none)");
    // The line breaks keep the three parts apart in the key, so different combinations do not run
    // together into the same text.
    if (warned.insert(controllerName + "\n" + what + "\n" + name).second)
        Log::warning("Animator: " + what + " \"" + name + "\" is not in controller " + controllerName,
                     a.object().path());
}

const std::string kNoText;

} // namespace

void Animator::created()
{
    // A controller set from code before this hook runs is kept; binding the designer's one over it
    // would restart every layer.
    if (controller.asset && !m_bound)
        setController(controller.asset);
}

void Animator::enabled() { AnimationService::ensure(scene()).add(*this); }

// Takes the pointer by value, so passing this animator's own controller.asset works although that
// field is overwritten below. A null asset leaves the animator without layers, parameters or
// behaviours.
void Animator::setController(std::shared_ptr<const AnimatorController> asset)
{
    m_bound = std::move(asset);
    controller.asset = m_bound;
    controller.name = m_bound ? m_bound->name : std::string();
    m_params.bind(m_bound.get());
    m_layers.clear();
    m_behaviours.clear();
    // Calls queued for the old controller hold layer and state indexes that mean nothing in the
    // new one. When a clip event leads here from inside runCalls, the reset index makes the
    // running loop go on with the new list from its start.
    m_calls.clear();
    m_callIndex = 0;
    if (!m_bound)
        return;
    m_layers.resize(m_bound->layers.size());
    for (const LayerDef& layerDef : m_bound->layers) {
        auto& states = m_behaviours.emplace_back();
        for (const StateDef& s : layerDef.states) {
            // Every state gets an entry, even one without behaviours, because dispatch indexes
            // this list by the state's position in its layer.
            auto& made = states.emplace_back();
            for (const std::string& b : s.behaviours)
                if (auto behaviour = StateBehaviourRegistry::instance().create(b))
                    made.push_back(std::move(behaviour));
        }
    }
    // Comes after the behaviours are built: the calls that binding queues are dispatched by
    // runCalls below, which looks them up in m_behaviours.
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].bind(m_bound->layers[i], static_cast<int>(i), m_calls);
    runCalls();
}

// ---- parameters

int Animator::parameter(const std::string& name, ParameterType type) const
{
    const int index = m_params.find(name, type);
    if (index < 0)
        warnOnce(*this, "parameter", name);
    return index;
}

void Animator::SetFloat(const std::string& name, float value)
{
    if (int i = parameter(name, ParameterType::Float); i >= 0)
        m_params.set(i, value);
}

void Animator::SetInteger(const std::string& name, int value)
{
    if (int i = parameter(name, ParameterType::Int); i >= 0)
        m_params.set(i, static_cast<float>(value));
}

void Animator::SetBool(const std::string& name, bool value)
{
    if (int i = parameter(name, ParameterType::Bool); i >= 0)
        m_params.set(i, value ? 1.0f : 0.0f);
}

void Animator::SetTrigger(const std::string& name)
{
    if (int i = parameter(name, ParameterType::Trigger); i >= 0)
        m_params.set(i, 1.0f);
}

void Animator::ResetTrigger(const std::string& name)
{
    if (int i = parameter(name, ParameterType::Trigger); i >= 0)
        m_params.set(i, 0.0f);
}

float Animator::GetFloat(const std::string& name) const
{
    const int i = parameter(name, ParameterType::Float);
    return i >= 0 ? m_params.number(i) : 0.0f;
}

int Animator::GetInteger(const std::string& name) const
{
    const int i = parameter(name, ParameterType::Int);
    return i >= 0 ? static_cast<int>(m_params.number(i)) : 0;
}

bool Animator::GetBool(const std::string& name) const
{
    const int i = parameter(name, ParameterType::Bool);
    return i >= 0 && m_params.flag(i);
}

// ---- states

AnimatorLayer* Animator::layerAt(int layer)
{
    return layer >= 0 && layer < layerCount() ? &m_layers[static_cast<std::size_t>(layer)] : nullptr;
}

const AnimatorLayer* Animator::layerAt(int layer) const
{
    return layer >= 0 && layer < layerCount() ? &m_layers[static_cast<std::size_t>(layer)] : nullptr;
}

// Tries the whole name first, so a state whose own name holds a dot is still found. Otherwise it
// takes the part after the last dot: "Base.Run" looks for "Run". The part before the dot is not
// compared with the layer's name.
int Animator::findState(const AnimatorLayer& layer, const std::string& stateName) const
{
    const int index = layer.def().stateIndex(stateName);
    if (index >= 0)
        return index;
    const std::size_t dot = stateName.rfind('.');
    return dot == std::string::npos ? -1 : layer.def().stateIndex(std::string_view(stateName).substr(dot + 1));
}

bool Animator::HasState(const std::string& stateName, int layer) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l && findState(*l, stateName) >= 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime)
{
    // A fade of zero length is a jump, so both ways of changing state share the same lookup,
    // warning and hooks.
    CrossFade(stateName, 0.0f, layer, normalizedTime);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer, float normalizedTime)
{
    AnimatorLayer* l = layerAt(layer);
    const int state = l ? findState(*l, stateName) : -1;
    if (state < 0) {
        warnOnce(*this, "state (layer " + std::to_string(layer) + ")", stateName);
        return;
    }
    l->crossFade(state, duration, normalizedTime, m_calls);
    // Runs the hooks before returning, unless this call came from a hook or event. In that case
    // the outer loop runs them after the current call is done.
    runCalls();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->info(m_params) : AnimatorStateInfo{};
}

std::string Animator::GetCurrentStateTag(int layer) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->def().states[static_cast<std::size_t>(l->currentState())].tag : kNoText;
}

std::string Animator::GetCurrentStateName(int layer) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->def().states[static_cast<std::size_t>(l->currentState())].name : kNoText;
}

bool Animator::IsTag(int layer, const std::string& tag) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l && l->def().states[static_cast<std::size_t>(l->currentState())].tag == tag;
}

float Animator::normalizedTime(int layer) const { return GetCurrentAnimatorStateInfo(layer).normalizedTime; }

bool Animator::IsInTransition(int layer) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l && l->inTransition();
}

float Animator::GetLayerWeight(int layer) const
{
    const AnimatorLayer* l = layerAt(layer);
    return l ? l->weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight)
{
    // The base layer always plays in full; lower weights would blend toward the rest pose.
    if (AnimatorLayer* l = layerAt(layer); l && layer > 0)
        l->weight = std::clamp(weight, 0.0f, 1.0f);
}

// The reference belongs to the bound controller, so it should not be kept across setController.
// Without a controller it refers to a static empty list.
const std::vector<ClipInfo>& Animator::clips() const
{
    static const std::vector<ClipInfo> none;
    return m_bound ? m_bound->clips() : none;
}

Transform* Animator::GetBoneTransform(HumanBodyBones bone) const
{
    HumanoidRig* r = rig();
    return r ? r->bone(bone) : nullptr;
}

// ---- the step

void Animator::update(float deltaTime)
{
    if (!m_bound)
        return;
    // A speed of 0 freezes the states but still runs the step, so the rig is posed on each update.
    const float dt = deltaTime * speed;
    RootDelta root;
    for (std::size_t i = 0; i < m_layers.size(); ++i)
        m_layers[i].step(dt, m_params, m_calls, i == 0 ? &root : nullptr);
    // Runs after all layers have stepped, since an event may call setController, which rebuilds
    // the m_layers the loop above walks through.
    runCalls();
    // An event may have switched this animator off (a ragdoll takes over) or replaced its controller.
    if (!isActiveAndEnabled() || !m_bound)
        return;
    // Moves the object before posing the rig, so the bones are set with the object already at its
    // new place.
    applyRoot(root);
    pose();
}

void Animator::runCalls()
{
    if (m_runningCalls)
        return;  // a call made from a hook or event: the running loop picks it up
    m_runningCalls = true;
    // By index: hooks and events may add calls (Play) or restart the list (setController).
    for (m_callIndex = 0; m_callIndex < m_calls.size();) {
        // A copy, because a hook that adds calls can make the vector reallocate, and setController
        // clears it, while this one is still being dispatched.
        const LayerCall call = m_calls[m_callIndex++];
        dispatch(call);
        // Once the animator is removed or switched off, the calls still waiting are dropped by the
        // clear below.
        if (isRemoved() || !isActiveAndEnabled())
            break;
    }
    m_calls.clear();
    m_callIndex = 0;
    m_runningCalls = false;
}

void Animator::dispatch(const LayerCall& call)
{
    if (call.kind == LayerCall::Kind::Event) {
        // A null argument becomes an empty argument list, not a list holding one null.
        object().sendMessage(call.event.function, call.event.argument.isNull() ? Args{} : Args{call.event.argument});
        return;
    }
    const auto& behaviours =
        m_behaviours[static_cast<std::size_t>(call.layer)][static_cast<std::size_t>(call.state)];
    // Leaves early for states without behaviours, which spares them the clip mix worked out below.
    if (behaviours.empty())
        return;
    const StateDef& s = m_bound->layers[static_cast<std::size_t>(call.layer)].states[static_cast<std::size_t>(call.state)];
    // Built from the state named in the call, not from the layer's current state: by the time an
    // Exit call runs, the layer may already be in another state. The length follows the parameters
    // as they are now.
    const AnimatorStateInfo info{s.name, s.tag, 0.0f, mixOf(s, m_params).length(), s.loop};
    for (const auto& b : behaviours) {
        switch (call.kind) {
        case LayerCall::Kind::Enter: b->onStateEnter(*this, info, call.layer); break;
        case LayerCall::Kind::Update: b->onStateUpdate(*this, info, call.layer); break;
        case LayerCall::Kind::Exit: b->onStateExit(*this, info, call.layer); break;
        // Events have returned above; the case is listed so that the switch covers every kind.
        case LayerCall::Kind::Event: break;
        }
    }
}

void Animator::applyRoot(const RootDelta& root)
{
    Transform& t = transform();
    // Turns travel relative to the character into world space: with the object turned 90 degrees
    // about Y, a step of (0, 0, 1) becomes (1, 0, 0). Both deltas are stored before the early
    // return, so game code can read them and move the body itself.
    m_deltaPosition = t.rotation() * root.position;
    m_deltaRotation = glm::angleAxis(glm::radians(root.yawDegrees), Vec3(0, 1, 0));
    // Untouched when there is no travel: physics reads a changed placement as game code moving the body.
    if (!applyRootMotion || (root.position == Vec3(0.0f) && root.yawDegrees == 0.0f))
        return;
    // The yaw is multiplied on the right, so it turns the object about its own up axis even when
    // it is tilted.
    t.setPositionAndRotation(t.position() + m_deltaPosition, t.rotation() * m_deltaRotation);
}

void Animator::pose()
{
    HumanoidRig* r = rig();
    if (!r)
        return;
    // Starts from the rest pose each time, so bones that no layer sets return to rest instead of
    // keeping last frame's rotation.
    Pose pose = Pose::rest();
    for (const AnimatorLayer& layer : m_layers) {
        if (layer.weight <= 0.0f)
            continue;
        // Each layer starts from the result of the layers below it. Bones it does not set are
        // equal in both poses, so the blend leaves them as they were, and only the bones it does
        // set move toward it by its weight.
        Pose layered = pose;
        layer.samplePose(layered, m_params);
        blendPose(pose, layered, layer.weight);
    }
    r->applyPose(pose);
}

// Looks on this object first, then below it, and returns null if neither has a rig;
// GetBoneTransform and pose both allow for that.
HumanoidRig* Animator::rig() const
{
    // A rig found on this object stays the first one there for as long as
    // it is in the scene: components are only ever appended to an object.
    // One below this object is looked up afresh every time.
    if (HumanoidRig* own = m_ownRig.get())
        return own;
    if (auto* r = object().getComponent<HumanoidRig>()) {
        // Only a rig on this object is remembered. The Ref gives null once that rig is gone, and
        // the search then runs again.
        m_ownRig = r->ref<HumanoidRig>();
        return r;
    }
    return object().getComponentInChildren<HumanoidRig>(true);
}

} // namespace torvel
