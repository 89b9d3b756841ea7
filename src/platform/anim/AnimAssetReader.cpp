/*
 * Builds clips, rigs and animator controllers from parsed JSON, checking types and names as it
 * reads. Readers such as text() and number() note the key in m_field, while m_asset names the item
 * being read; fail() puts both into the LoadError it throws. A controller is read in order of
 * dependency: first the parameters, then for each layer its states, which fetch clips through the
 * caller's look-up, and then its transitions, which turn state and parameter names into indices.
 */
#include "platform/anim/AnimAssetReader.h"

#include "platform/anim/StateMachineBehaviour.h"
#include "platform/scene/LoadError.h"

#include <algorithm>

namespace torvel {
namespace {

using nlohmann::json;

// Int and Integer are two spellings of one type. The look-up is exact, so "float" in lower case is
// refused.
const std::map<std::string, ParameterType, std::less<>> kParameterTypes{
    {"Float", ParameterType::Float}, {"Int", ParameterType::Int}, {"Integer", ParameterType::Int},
    {"Bool", ParameterType::Bool}, {"Trigger", ParameterType::Trigger}};

const std::map<std::string, ConditionMode, std::less<>> kConditionModes{
    {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
    {"Less", ConditionMode::Less},       {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};

bool isFlag(ParameterType t) { return t == ParameterType::Bool || t == ParameterType::Trigger; }

} // namespace

// Both context fields are plain state that the readers overwrite, so m_field must be set again
// before a check that follows a call to text(), number() or the like.
void AnimAssetReader::fail(const std::string& what) const { throw LoadError(m_file, m_asset, m_field, what); }

std::string AnimAssetReader::text(const json& data, const char* key, bool required, const std::string& fallback)
{
    m_field = key;
    // A null counts as absent here, so a required text set to null fails as missing. The
    // contains() test has to come first, because operator[] on a const json must not be used with
    // an absent key.
    if (!data.contains(key) || data[key].is_null()) {
        expect(!required, "missing");
        return fallback;
    }
    expect(data[key].is_string(), "expected a text, got " + std::string(data[key].type_name()));
    return data[key].get<std::string>();
}

float AnimAssetReader::number(const json& data, const char* key, float fallback)
{
    m_field = key;
    // Only an absent key gives the fallback; unlike in text(), a null is refused because it is not
    // a number.
    if (!data.contains(key))
        return fallback;
    expect(data[key].is_number(), "expected a number, got " + std::string(data[key].type_name()));
    return data[key].get<float>();
}

bool AnimAssetReader::flag(const json& data, const char* key, bool fallback)
{
    m_field = key;
    if (!data.contains(key))
        return fallback;
    expect(data[key].is_boolean(), "expected a boolean, got " + std::string(data[key].type_name()));
    return data[key].get<bool>();
}

Vec3 AnimAssetReader::vec3(const json& data, const char* key, Vec3 fallback)
{
    m_field = key;
    if (!data.contains(key))
        return fallback;
    const auto v = row(data[key], 3);
    return {v[0], v[1], v[2]};
}

// Leaves m_field alone, so a bad row is reported under the field its caller set. The size must
// match exactly, which lets callers index the result without further checks.
std::vector<float> AnimAssetReader::row(const json& data, std::size_t size)
{
    expect(data.is_array() && data.size() == size, "expected a list of " + std::to_string(size) + " numbers");
    std::vector<float> out;
    for (const json& v : data) {
        expect(v.is_number(), "expected a list of " + std::to_string(size) + " numbers");
        out.push_back(v.get<float>());
    }
    return out;
}

// ---- clips

std::shared_ptr<AnimationClip> AnimAssetReader::clip(const json& data)
{
    m_asset = "clip";
    expect(data.is_object(), "a clip must be an object");
    auto out = std::make_shared<AnimationClip>();
    out->name = text(data, "name", true);
    m_asset = "clip " + out->name;
    // Has to be read before clipEvents(), which checks event times against it. A clip without the
    // key lasts 1 second.
    out->length = number(data, "length", 1.0f);
    expect(out->length > 0.0f, "the length must be above zero seconds");
    out->loop = flag(data, "loop", false);
    clipTracks(data, *out);
    clipRoot(data, *out);
    clipEvents(data, *out);
    return out;
}

void AnimAssetReader::clipTracks(const json& data, AnimationClip& clip)
{
    m_field = "bones";
    if (data.contains("bones")) {
        expect(data["bones"].is_object(), "expected {\"Bone\": [[time, x, y, z], ...]}");
        for (const auto& [boneName, keys] : data["bones"].items()) {
            // The bone becomes part of the field, so an error in a key says which track it is in.
            m_field = "bones." + boneName;
            auto bone = boneFromName(boneName);
            expect(bone.has_value(), "no humanoid bone is named \"" + boneName + "\"");
            expect(keys.is_array() && !keys.empty(), "expected a list of [time, x, y, z] keys in degrees");
            BoneTrack track{boneIndex(*bone), {}};
            for (const json& k : keys) {
                const auto v = row(k, 4);
                // A key [0.5, 0, 90, 0] becomes time 0.5 with the quaternion made from the Euler
                // angles (0, 90, 0).
                track.keys.push_back({v[0], quatFromEulerDegrees({v[1], v[2], v[3]})});
            }
            expect(std::is_sorted(track.keys.begin(), track.keys.end(),
                                  [](auto& a, auto& b) { return a.time < b.time; }),
                   "key times must rise");
            clip.tracks.push_back(std::move(track));
        }
    }
    m_field = "hips";
    if (data.contains("hips")) {
        expect(data["hips"].is_array(), "expected a list of [time, x, y, z] keys in metres");
        for (const json& k : data["hips"]) {
            const auto v = row(k, 4);
            clip.hips.push_back({v[0], {v[1], v[2], v[3]}});
        }
    }
}

void AnimAssetReader::clipRoot(const json& data, AnimationClip& clip)
{
    m_field = "root";
    if (!data.contains("root"))
        return;
    expect(data["root"].is_array(), "expected a list of [time, x, y, z, yaw] keys");
    for (const json& k : data["root"]) {
        const auto v = row(k, 5);
        // A key [1, 0, 0, 2, 90] gives time 1, the vector (0, 0, 2) and a yaw of 90.
        clip.root.push_back({v[0], {v[1], v[2], v[3]}, v[4]});
    }
}

Value AnimAssetReader::eventArgument(const json& data)
{
    if (!data.contains("argument") || data["argument"].is_null())
        return {};
    const json& a = data["argument"];
    if (a.is_boolean())
        return a.get<bool>();
    // Integers must be tested before numbers in general, as is_number() is true for both: 3
    // becomes an int, 3.0 a float.
    if (a.is_number_integer())
        return a.get<int>();
    if (a.is_number())
        return a.get<float>();
    if (a.is_string())
        return a.get<std::string>();
    fail("an event argument is a boolean, a number or a text");
}

void AnimAssetReader::clipEvents(const json& data, AnimationClip& clip)
{
    m_field = "events";
    if (!data.contains("events"))
        return;
    expect(data["events"].is_array(), "expected a list of {time, function, argument}");
    for (const json& e : data["events"]) {
        // The previous event left m_field at "argument", so it is set back for the check below.
        m_field = "events";
        expect(e.is_object(), "expected {time, function, argument}");
        ClipEvent event;
        event.time = number(e, "time", 0.0f);
        // Both ends count as inside: in a clip of 2 seconds an event at 0 or at 2 is accepted, one
        // at 2.1 is refused.
        expect(event.time >= 0.0f && event.time <= clip.length, "the time lies outside the clip");
        event.function = text(e, "function", true);
        m_field = "argument";
        event.argument = eventArgument(e);
        clip.events.push_back(std::move(event));
    }
    // Events may be listed in any order; the stable sort arranges them by time and keeps the file
    // order for equal times.
    std::stable_sort(clip.events.begin(), clip.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

// ---- rigs

std::shared_ptr<RigDefinition> AnimAssetReader::rig(const json& data)
{
    m_asset = "rig";
    expect(data.is_object(), "a rig must be an object");
    auto out = std::make_shared<RigDefinition>();
    out->name = text(data, "name", true);
    m_asset = "rig " + out->name;
    m_field = "bones";
    expect(data.contains("bones") && data["bones"].is_array(), "expected a list of bones");
    for (const json& b : data["bones"]) {
        RigBoneDef def;
        auto bone = boneFromName(text(b, "bone", true));
        expect(bone.has_value(), "no humanoid bone has that name");
        def.bone = *bone;
        m_asset = "rig " + out->name + ", bone " + std::string(boneName(def.bone));
        expect(!out->bone(def.bone), "the bone is listed twice");
        // A bone joins the list only at the end of the loop body, so this also refuses a bone that
        // names itself as parent. Parents therefore stand before their children in out->bones, and
        // no cycle can arise. A bone without a parent leaves def.parent empty.
        if (auto parentName = text(b, "parent", false); !parentName.empty()) {
            def.parent = boneFromName(parentName);
            expect(def.parent && out->bone(*def.parent), "the parent must be a bone listed before it");
        }
        def.position = vec3(b, "position", Vec3(0.0f));
        if (b.contains("segment")) {
            const json& s = b["segment"];
            // Keys missing from a segment keep the size and center that SegmentDef starts with; a
            // bone without a segment leaves def.segment unset.
            SegmentDef seg;
            seg.shape = text(s, "shape", false, "box");
            expect(seg.shape == "box" || seg.shape == "capsule" || seg.shape == "sphere",
                   "a segment is a \"box\", \"capsule\" or \"sphere\"");
            seg.size = vec3(s, "size", seg.size);
            seg.center = vec3(s, "center", seg.center);
            seg.material = text(s, "material", false, "skin");
            def.segment = seg;
        }
        out->bones.push_back(std::move(def));
    }
    return out;
}

// ---- controllers

std::shared_ptr<AnimatorController> AnimAssetReader::controller(const json& data, const ClipLookup& clips)
{
    m_asset = "controller";
    expect(data.is_object(), "a controller must be an object");
    auto out = std::make_shared<AnimatorController>();
    out->name = text(data, "name", true);
    m_asset = "controller " + out->name;
    parameters(data, *out);
    out->finish();  // parameter look-up for the conditions below
    m_field = "layers";
    expect(data.contains("layers") && data["layers"].is_array() && !data["layers"].empty(),
           "expected a list of at least one layer");
    for (const json& l : data["layers"])
        out->layers.push_back(layer(l, *out, clips));
    out->finish();
    return out;
}

void AnimAssetReader::parameters(const json& data, AnimatorController& controller)
{
    m_field = "parameters";
    if (!data.contains("parameters"))
        return;
    expect(data["parameters"].is_array(), "expected a list of {name, type, default}");
    for (const json& p : data["parameters"]) {
        ParameterDef def;
        def.name = text(p, "name", true);
        const std::string type = text(p, "type", true);
        auto it = kParameterTypes.find(type);
        expect(it != kParameterTypes.end(), "the type is \"Float\", \"Int\", \"Bool\" or \"Trigger\"");
        def.type = it->second;
        m_field = "default";
        if (p.contains("default")) {
            const json& d = p["default"];
            expect(d.is_boolean() || d.is_number(), "expected a boolean or a number");
            // The default is held as a float whatever the parameter's type: true becomes 1.0,
            // false 0.0 and a whole 3 becomes 3.0.
            def.defaultValue = d.is_boolean() ? (d.get<bool>() ? 1.0f : 0.0f) : d.get<float>();
        }
        m_field = "parameters";
        // Conditions, blends and speeds refer to parameters by name, so a name may stand for one
        // parameter only.
        expect(std::none_of(controller.parameters.begin(), controller.parameters.end(),
                            [&](const ParameterDef& q) { return q.name == def.name; }),
               "the parameter \"" + def.name + "\" is listed twice");
        controller.parameters.push_back(std::move(def));
    }
}

LayerDef AnimAssetReader::layer(const json& data, const AnimatorController& controller, const ClipLookup& clips)
{
    LayerDef out;
    out.name = text(data, "name", false, "Base Layer");
    out.weight = number(data, "weight", 1.0f);
    m_field = "states";
    expect(data.contains("states") && data["states"].is_array() && !data["states"].empty(),
           "a layer needs at least one state");
    for (const json& s : data["states"]) {
        out.states.push_back(state(s, controller, clips));
        m_field = "states";
        // The new state sits last, so a look-up that lands earlier has found another state of the
        // same name: if a second "Run" is added at index 2 and the look-up gives 0, it is refused.
        expect(out.stateIndex(out.states.back().name) == static_cast<int>(out.states.size()) - 1,
               "the state \"" + out.states.back().name + "\" is listed twice in layer " + out.name);
    }
    // The first state listed is the default when the key is absent; a name that is given must
    // belong to this layer.
    const std::string first = text(data, "defaultState", false, out.states.front().name);
    out.defaultState = out.stateIndex(first);
    expect(out.defaultState >= 0, "no state is named \"" + first + "\"");
    // Transitions come after all the states, so that one may name any state of the layer wherever
    // it is listed.
    m_field = "transitions";
    if (data.contains("transitions")) {
        expect(data["transitions"].is_array(), "expected a list of transitions");
        for (const json& t : data["transitions"])
            out.transitions.push_back(transition(t, out, controller));
    }
    return out;
}

StateDef AnimAssetReader::state(const json& data, const AnimatorController& controller, const ClipLookup& clips)
{
    StateDef out;
    out.name = text(data, "name", true);
    // Kept so that m_asset can be put back before returning; otherwise later errors in the layer
    // would still name this state.
    const std::string owner = m_asset;
    m_asset = owner + ", state " + out.name;
    out.tag = text(data, "tag", false);
    out.speed = number(data, "speed", 1.0f);
    out.speedParameter = parameterOf(data, "speedParameter", controller);
    auto addMotion = [&](const std::string& clipName, float threshold) {
        auto found = clips(clipName);
        expect(found != nullptr, "no clip is named \"" + clipName + "\"");
        out.motions.push_back({found, threshold});
    };
    if (data.contains("blend")) {
        const json& b = data["blend"];
        out.blendParameter = parameterOf(b, "parameter", controller);
        // parameterOf() gives -1 for an absent key, which is accepted for speedParameter but not
        // for a blend.
        expect(out.blendParameter >= 0, "a blend needs a float parameter");
        m_field = "blend.motions";
        expect(b.contains("motions") && b["motions"].is_array() && !b["motions"].empty(), "expected motions");
        for (const json& m : b["motions"])
            addMotion(text(m, "clip", true), number(m, "threshold", 0.0f));
        std::stable_sort(out.motions.begin(), out.motions.end(),
                         [](auto& a, auto& c) { return a.threshold < c.threshold; });
    } else {
        addMotion(text(data, "clip", true), 0.0f);
    }
    // Both branches above leave at least one motion. After the sort the front one has the lowest
    // threshold, so with a walk at 0 and a run at 1 the walk's loop setting is the state's
    // default.
    out.loop = flag(data, "loop", out.motions.front().clip->loop);
    m_field = "behaviours";
    if (data.contains("behaviours")) {
        expect(data["behaviours"].is_array(), "expected a list of behaviour names");
        for (const json& b : data["behaviours"]) {
            expect(b.is_string(), "expected a behaviour name");
            // A behaviour must be in the registry before a controller that uses it is read; the
            // state stores only the name.
            expect(StateBehaviourRegistry::instance().has(b.get<std::string>()),
                   "no state behaviour is named \"" + b.get<std::string>() + "\"");
            out.behaviours.push_back(b.get<std::string>());
        }
    }
    m_asset = owner;
    return out;
}

int AnimAssetReader::parameterOf(const json& data, const char* key, const AnimatorController& controller)
{
    const std::string name = text(data, key, false);
    // An absent or empty name gives -1, meaning no parameter; a name that is given must exist and
    // belong to a Float.
    if (name.empty())
        return -1;
    const int index = controller.parameterIndex(name);
    expect(index >= 0, "no parameter is named \"" + name + "\"");
    expect(controller.parameters[static_cast<std::size_t>(index)].type == ParameterType::Float,
           "the parameter \"" + name + "\" must be a Float");
    return index;
}

TransitionDef AnimAssetReader::transition(const json& data, const LayerDef& layer,
                                          const AnimatorController& controller)
{
    TransitionDef out;
    const std::string from = text(data, "from", true);
    // "any" is recognised before the states are searched, so a state of that name cannot be chosen
    // as a source. The check below lets "any" through whatever number kAnyState has.
    out.from = from == "any" ? kAnyState : layer.stateIndex(from);
    expect(out.from != -1 || from == "any", "no state is named \"" + from + "\" (or use \"any\")");
    const std::string to = text(data, "to", true);
    out.to = layer.stateIndex(to);
    expect(out.to >= 0, "no state is named \"" + to + "\"");
    // Giving an exitTime is enough to switch it on: {"exitTime": 0.9} yields true and 0.9. An
    // explicit hasExitTime wins over that, and when it is true on its own the exit time is 1.
    out.hasExitTime = flag(data, "hasExitTime", data.contains("exitTime"));
    out.exitTime = number(data, "exitTime", 1.0f);
    out.duration = std::max(0.0f, number(data, "duration", 0.1f));
    out.offset = number(data, "offset", 0.0f);
    out.canTransitionToSelf = flag(data, "canTransitionToSelf", false);
    m_field = "conditions";
    if (data.contains("conditions")) {
        expect(data["conditions"].is_array(), "expected a list of {parameter, mode, threshold}");
        for (const json& c : data["conditions"])
            out.conditions.push_back(condition(c, controller));
    }
    m_field = "conditions";
    // Without either the transition would fire on every frame.
    expect(out.hasExitTime || !out.conditions.empty(), "a transition needs conditions or an exit time");
    return out;
}

Condition AnimAssetReader::condition(const json& data, const AnimatorController& controller)
{
    Condition out;
    const std::string name = text(data, "parameter", true);
    out.parameter = controller.parameterIndex(name);
    expect(out.parameter >= 0, "no parameter is named \"" + name + "\"");
    const std::string mode = text(data, "mode", true);
    auto it = kConditionModes.find(mode);
    expect(it != kConditionModes.end(), "the mode is If, IfNot, Greater, Less, Equals or NotEqual");
    out.mode = it->second;
    out.threshold = number(data, "threshold", 0.0f);
    const ParameterType type = controller.parameters[static_cast<std::size_t>(out.parameter)].type;
    const bool flagMode = out.mode == ConditionMode::If || out.mode == ConditionMode::IfNot;
    m_field = "mode";
    // Passes when both sides agree. Greater on a Bool compares false with true and is refused; If
    // on a Float compares true with false and is refused as well.
    expect(flagMode == isFlag(type), flagMode ? "If and IfNot test a Bool or a Trigger"
                                              : "comparisons test a Float or an Int");
    // A trigger is a flag too, so the check above lets IfNot through for it and this one has to
    // exclude it.
    expect(!(type == ParameterType::Trigger && out.mode == ConditionMode::IfNot), "a trigger is tested with If");
    return out;
}

} // namespace torvel
