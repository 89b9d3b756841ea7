#pragma once
// The run-time state machine of one controller layer inside one Animator: the
// current state and its normalized time, the state it is fading from, the
// transitions that are due. A step does not call out; it lists the behaviour
// hooks and clip events it passed (LayerCall) for the Animator to run once the
// machine is consistent again.
#include "platform/anim/AnimatorParameters.h"
#include "platform/anim/AnimatorStateInfo.h"
#include "platform/anim/Pose.h"

#include <vector>

namespace torvel {

struct LayerCall {
    enum class Kind { Enter, Update, Exit, Event };
    Kind kind = Kind::Event;
    int layer = 0;
    int state = 0;
    ClipEvent event;  // a copy: a call may replace the controller that owns the clip
};

struct RootDelta {
    Vec3 position{0.0f};  // in the character's frame at the start of the step
    float yawDegrees = 0.0f;
};

class AnimatorLayer {
public:
    void bind(const LayerDef& def, int index, std::vector<LayerCall>& calls);

    // Takes a due transition, then advances time by dt seconds (already scaled
    // by the Animator's speed). Root travel of the current state is added to root.
    void step(float dt, AnimatorParameters& params, std::vector<LayerCall>& calls, RootDelta* root);
    void play(int state, float normalizedTime, std::vector<LayerCall>& calls);
    void crossFade(int state, float duration, float normalizedTime, std::vector<LayerCall>& calls);

    // Lays this layer's pose over `pose` (the layers below, or the rest pose).
    void samplePose(Pose& pose, const AnimatorParameters& params) const;

    AnimatorStateInfo info(const AnimatorParameters& params) const;
    int currentState() const { return m_current.state; }
    bool inTransition() const { return m_from.state >= 0; }
    const LayerDef& def() const { return *m_def; }

    float weight = 1.0f;

private:
    struct Playing {
        int state = -1;
        float normalized = 0.0f;  // unbounded: 2.25 is a quarter into the third cycle
        float previous = 0.0f;    // at the step before, for exit times
        bool fresh = true;        // events at the entry moment still to fire
    };

    const TransitionDef* dueTransition(const AnimatorParameters& params) const;
    bool exitTimeReached(const TransitionDef& t) const;
    void begin(int state, float normalizedTime, float duration, std::vector<LayerCall>& calls);
    void advance(Playing& p, float dt, const AnimatorParameters& params, std::vector<LayerCall>& calls,
                 RootDelta* root);
    void sampleState(const Playing& p, Pose& pose, const AnimatorParameters& params) const;
    const StateDef& state(int index) const { return m_def->states[static_cast<std::size_t>(index)]; }

    const LayerDef* m_def = nullptr;
    int m_index = 0;
    Playing m_current;
    Playing m_from;  // state >= 0 while a cross-fade runs
    float m_fadeElapsed = 0.0f;
    float m_fadeDuration = 0.0f;
};

} // namespace torvel
