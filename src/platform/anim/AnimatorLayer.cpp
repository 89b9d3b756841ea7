/*
 * Runs one layer's state machine and turns its state into a pose. bind() enters the default state;
 * after that step() takes at most one due transition, advances the playing states and appends
 * hooks and events to the caller's list in the order they happened. begin() is the one place where
 * the current state is replaced, whether by a transition, play() or crossFade(). During a fade
 * both states advance, and samplePose() blends them by the elapsed share of the fade. The layer
 * keeps a bare pointer to its LayerDef, so the definition must outlive it or be replaced through
 * bind().
 */
#include "platform/anim/AnimatorLayer.h"

#include "platform/anim/StateMotion.h"

#include <algorithm>
#include <cmath>

namespace torvel {
namespace {

// A long frame (a stall, a high speed) fires each event of a looping clip at
// most this many times, so one step never floods the object with messages.
constexpr int kMaxEventCycles = 4;

// Events at the very moment a state is entered belong to it.
constexpr float kEntryMargin = 1e-4f;

// Lists the events in the range (lower, upper], in cycles. Leaving out the lower end means an
// event that falls exactly on a step boundary fires once, not twice. Standing still or running
// backwards lists nothing.
void collectEvents(const AnimationClip& clip, bool loop, float lower, float upper, int layer, int state,
                   std::vector<LayerCall>& calls)
{
    if (upper <= lower || clip.events.empty())
        return;
    // Example: a loop going from 0.5 to 9.2 has last = 9 and first = max(0, 6) = 6, so cycles 6 to
    // 9 are searched and older ones dropped. Without looping only cycle 0 counts.
    const int last = loop ? static_cast<int>(std::floor(upper)) : 0;
    const int first = loop ? std::max(static_cast<int>(std::floor(lower)), last - kMaxEventCycles + 1) : 0;
    for (int cycle = first; cycle <= last; ++cycle)
        for (const ClipEvent& e : clip.events) {
            const float at = static_cast<float>(cycle) + e.time / clip.length;
            if (lower < at && at <= upper)
                calls.push_back({LayerCall::Kind::Event, layer, state, e});
        }
}

RootDelta rootTravel(const AnimationClip& clip, bool loop, float from, float to)
{
    const RootSample a = clip.sampleRoot(clipSeconds(clip, from, loop));
    const RootSample b = clip.sampleRoot(clipSeconds(clip, to, loop));
    Vec3 moved = b.position - a.position;
    float turned = b.yawDegrees - a.yawDegrees;
    // Each cycle boundary crossed drops one whole clip's travel from b - a. Example: a loop moving
    // evenly over 2 m, from 0.75 to 1.25, samples 1.5 m and 0.5 m; the difference of -1 m plus one
    // wrap of 2 m gives 1 m.
    const float wraps = loop ? std::floor(to) - std::floor(from) : 0.0f;
    if (wraps > 0.0f) {
        const RootSample start = clip.sampleRoot(0.0f);
        const RootSample end = clip.sampleRoot(clip.length);
        moved += wraps * (end.position - start.position);
        turned += wraps * (end.yawDegrees - start.yawDegrees);
    }
    // Root keys are in the frame the character had when the clip began; the
    // character has turned by the clip's yaw since then.
    const Quat undoYaw = glm::angleAxis(glm::radians(-a.yawDegrees), Vec3(0, 1, 0));
    return {undoYaw * moved, turned};
}

} // namespace

void AnimatorLayer::bind(const LayerDef& def, int index, std::vector<LayerCall>& calls)
{
    m_def = &def;
    m_index = index;
    // Clearing both states first keeps begin() from listing an Exit for a state index that
    // belonged to the former definition.
    m_current = {};
    m_from = {};
    // The base layer has full weight whatever its definition says.
    weight = index == 0 ? 1.0f : def.weight;
    begin(def.defaultState, 0.0f, 0.0f, calls);
}

void AnimatorLayer::step(float dt, AnimatorParameters& params, std::vector<LayerCall>& calls, RootDelta* root)
{
    // A running fade is not interrupted by conditions; only play() and crossFade() can cut into
    // it.
    if (!inTransition())
        if (const TransitionDef* t = dueTransition(params)) {
            params.consume(*t);
            begin(t->to, t->offset, t->duration, calls);
        }
    // The outgoing state still passes its events but gets no root, so the character's travel comes
    // from the current state alone.
    if (inTransition())
        advance(m_from, dt, params, calls, nullptr);
    advance(m_current, dt, params, calls, root);
    if (inTransition()) {
        m_fadeElapsed += dt;
        // Exit of the old state waits until the fade is over. Example: with a duration of 0.1 and
        // steps of 0.05, the second step lists it, and that state gets no Update in that step.
        if (m_fadeElapsed >= m_fadeDuration) {
            calls.push_back({LayerCall::Kind::Exit, m_index, m_from.state, {}});
            m_from = {};
        }
    }
    if (inTransition())
        calls.push_back({LayerCall::Kind::Update, m_index, m_from.state, {}});
    calls.push_back({LayerCall::Kind::Update, m_index, m_current.state, {}});
}

void AnimatorLayer::play(int stateIndex, float normalizedTime, std::vector<LayerCall>& calls)
{
    begin(stateIndex, normalizedTime, 0.0f, calls);
}

void AnimatorLayer::crossFade(int stateIndex, float duration, float normalizedTime, std::vector<LayerCall>& calls)
{
    begin(stateIndex, normalizedTime, duration, calls);
}

const TransitionDef* AnimatorLayer::dueTransition(const AnimatorParameters& params) const
{
    for (const TransitionDef& t : m_def->transitions) {
        // An any-state transition would otherwise restart its own target on every step while its
        // conditions hold. One that names the current state as its source needs no such
        // permission.
        if (t.from == kAnyState ? (t.to == m_current.state && !t.canTransitionToSelf) : t.from != m_current.state)
            continue;
        if (exitTimeReached(t) && params.holds(t))
            return &t;
    }
    return nullptr;
}

bool AnimatorLayer::exitTimeReached(const TransitionDef& t) const
{
    // Times compared here are those of the last advance(), because step() looks for transitions
    // before it moves time on.
    if (!t.hasExitTime)
        return true;
    // A looping state offers an exit time below 1 once per cycle, as it passes.
    if (state(m_current.state).loop && t.exitTime < 1.0f)
        return std::floor(m_current.normalized - t.exitTime) > std::floor(m_current.previous - t.exitTime);
    // Here the exit time stays reached once passed, so conditions may come true later. In the
    // looping case above, with exit time 0.75, going from 1.7 to 1.8 gives floor(1.05) >
    // floor(0.95), which is true for that one step only.
    return m_current.normalized >= t.exitTime;
}

void AnimatorLayer::begin(int stateIndex, float normalizedTime, float duration, std::vector<LayerCall>& calls)
{
    // Only two states can play at once, so a new start during a fade drops the older one and lists
    // its Exit now.
    if (inTransition())
        calls.push_back({LayerCall::Kind::Exit, m_index, m_from.state, {}});
    m_from = {};
    if (m_current.state >= 0) {
        if (duration > 0.0f) {
            m_from = m_current;
            m_fadeElapsed = 0.0f;
            m_fadeDuration = duration;
        } else {
            calls.push_back({LayerCall::Kind::Exit, m_index, m_current.state, {}});
        }
    }
    // Setting previous equal to normalized means no looping exit time counts as passed before the
    // first advance.
    m_current = Playing{stateIndex, normalizedTime, normalizedTime, true};
    calls.push_back({LayerCall::Kind::Enter, m_index, stateIndex, {}});
}

void AnimatorLayer::advance(Playing& p, float dt, const AnimatorParameters& params, std::vector<LayerCall>& calls,
                            RootDelta* root)
{
    const StateDef& s = state(p.state);
    const MotionMix mix = mixOf(s, params);
    const float length = mix.length();
    // The range in collectEvents() excludes its lower end, so a fresh state starts slightly
    // earlier to catch an event at its entry time.
    const float lower = p.fresh ? p.normalized - kEntryMargin : p.normalized;
    p.previous = p.normalized;
    // Normalized time counts cycles: 0.5 s at speed 1 in a 2 s motion adds 0.25. A motion without
    // length keeps its time.
    if (length > 0.0f)
        p.normalized += dt * stateSpeed(s, params) / length;
    p.fresh = false;
    if (mix.count == 0)
        return;
    // In a blend only the heaviest clip gives events and root travel, so two similar walk clips do
    // not both send their footsteps.
    const AnimationClip& lead = *mix.heaviest();
    collectEvents(lead, s.loop, lower, p.normalized, m_index, p.state, calls);
    if (root && lead.hasRootMotion()) {
        const RootDelta d = rootTravel(lead, s.loop, p.previous, p.normalized);
        root->position += d.position;
        root->yawDegrees += d.yawDegrees;
    }
}

void AnimatorLayer::sampleState(const Playing& p, Pose& pose, const AnimatorParameters& params) const
{
    const StateDef& s = state(p.state);
    const MotionMix mix = mixOf(s, params);
    if (mix.count == 0)
        return;
    const AnimationClip& first = *mix.parts[0].clip;
    if (mix.count == 1) {
        first.sample(clipSeconds(first, p.normalized, s.loop), pose);
        return;
    }
    // The copy must be taken before the first clip writes to pose, so that both clips start from
    // the same layers below. Both are sampled at one normalized time, which keeps clips of
    // different lengths in step.
    Pose other = pose;
    const AnimationClip& second = *mix.parts[1].clip;
    first.sample(clipSeconds(first, p.normalized, s.loop), pose);
    second.sample(clipSeconds(second, p.normalized, s.loop), other);
    blendPose(pose, other, mix.parts[1].weight);
}

void AnimatorLayer::samplePose(Pose& pose, const AnimatorParameters& params) const
{
    if (!inTransition()) {
        sampleState(m_current, pose, params);
        return;
    }
    Pose to = pose;
    sampleState(m_from, pose, params);
    sampleState(m_current, to, params);
    // The duration is above zero here because begin() sets m_from only for such a fade. Example:
    // 0.025 s into 0.1 s gives the new state a weight of 0.25.
    blendPose(pose, to, std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f));
}

// During a fade this describes the state being entered, and the length follows the present blend
// parameters.
AnimatorStateInfo AnimatorLayer::info(const AnimatorParameters& params) const
{
    const StateDef& s = state(m_current.state);
    return {s.name, s.tag, m_current.normalized, mixOf(s, params).length(), s.loop};
}

} // namespace torvel
