#pragma once
// A controller asset: named parameters, layers of states and transitions. States
// play one clip, or blend clips along a float parameter; transitions leave a
// state (or any state) when their conditions hold and, optionally, its exit
// time has come, and cross-fade for a duration in seconds. The asset is
// immutable and shared; each Animator keeps its own run-time state.
#include "platform/anim/AnimationClip.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace torvel {

enum class ParameterType { Float, Int, Bool, Trigger };

struct ParameterDef {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0.0f;  // bools and triggers: non-zero is set
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct Condition {
    int parameter = 0;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

inline constexpr int kAnyState = -1;

struct TransitionDef {
    int from = kAnyState;
    int to = 0;
    std::vector<Condition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalized time of the source state
    float duration = 0.1f;  // seconds of cross-fade
    float offset = 0.0f;    // normalized time at which the destination starts
    bool canTransitionToSelf = false;
};

struct Motion {
    std::shared_ptr<const AnimationClip> clip;
    float threshold = 0.0f;
};

struct StateDef {
    std::string name;
    std::string tag;
    std::vector<Motion> motions;  // one clip, or a blend by rising threshold
    int blendParameter = -1;
    float speed = 1.0f;
    int speedParameter = -1;  // multiplies speed by a float parameter when set
    bool loop = false;
    std::vector<std::string> behaviours;
};

struct LayerDef {
    std::string name;
    float weight = 1.0f;
    int defaultState = 0;
    std::vector<StateDef> states;
    std::vector<TransitionDef> transitions;  // any-state ones first, then in file order

    int stateIndex(std::string_view stateName) const;
};

struct ClipInfo {
    std::string name;
    float length = 0.0f;
};

class AnimatorController {
public:
    std::string name;
    std::vector<ParameterDef> parameters;
    std::vector<LayerDef> layers;

    int parameterIndex(std::string_view parameterName) const;
    // Every clip the states use, once each, in the order the states name them.
    const std::vector<ClipInfo>& clips() const { return m_clips; }
    void finish();  // builds the look-ups once the asset is filled

private:
    std::map<std::string, int, std::less<>> m_parameterIndex;
    std::vector<ClipInfo> m_clips;
};

} // namespace torvel
