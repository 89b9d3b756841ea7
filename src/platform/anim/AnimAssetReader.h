/*
 * Declares a reader that turns one JSON object per call into a clip, rig or controller, handed
 * back through a shared pointer that is still mutable; AnimationLibrary makes it const before
 * storing it. Small typed readers take a key and a fallback, and larger ones fill the tracks,
 * events, layers and transitions of an asset. A controller finds its clips through a lookup passed
 * in by the caller, so the reader needs no access to the library itself.
 */
#pragma once
// Reads the animation assets of one JSON document (clips, rigs, controllers)
// and reports bad content as a LoadError naming the file, the asset and the
// field. Controllers name clips, so the library reads every clip first.
#include "platform/anim/AnimatorController.h"
#include "platform/anim/RigDefinition.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace torvel {

// One reader serves one document for one pass: the library builds it with that document's label,
// and builds another for the controller pass.
class AnimAssetReader {
public:
    using ClipLookup = std::function<std::shared_ptr<const AnimationClip>(const std::string&)>;

    explicit AnimAssetReader(std::string file) : m_file(std::move(file)) {}

    std::shared_ptr<AnimationClip> clip(const nlohmann::json& data);
    std::shared_ptr<RigDefinition> rig(const nlohmann::json& data);
    std::shared_ptr<AnimatorController> controller(const nlohmann::json& data, const ClipLookup& clips);

    // Being noreturn, it lets callers such as listOf carry on below a failed check without a
    // return. It is public because the library also reports faults found outside the reader, such
    // as duplicate names.
    [[noreturn]] void fail(const std::string& what) const;

private:
    // The message argument is built before the call, even when the condition holds.
    void expect(bool condition, const std::string& what) const
    {
        if (!condition)
            fail(what);
    }
    std::string text(const nlohmann::json& data, const char* key, bool required, const std::string& fallback = {});
    float number(const nlohmann::json& data, const char* key, float fallback);
    bool flag(const nlohmann::json& data, const char* key, bool fallback);
    Vec3 vec3(const nlohmann::json& data, const char* key, Vec3 fallback);
    Value eventArgument(const nlohmann::json& data);
    void clipTracks(const nlohmann::json& data, AnimationClip& clip);
    void clipEvents(const nlohmann::json& data, AnimationClip& clip);
    void clipRoot(const nlohmann::json& data, AnimationClip& clip);
    std::vector<float> row(const nlohmann::json& data, std::size_t size);
    // Takes the controller by mutable reference; the layer, state, transition and condition
    // readers below take it const, so they can look parameters up but not add any.
    void parameters(const nlohmann::json& data, AnimatorController& controller);
    LayerDef layer(const nlohmann::json& data, const AnimatorController& controller, const ClipLookup& clips);
    StateDef state(const nlohmann::json& data, const AnimatorController& controller, const ClipLookup& clips);
    TransitionDef transition(const nlohmann::json& data, const LayerDef& layer, const AnimatorController& controller);
    Condition condition(const nlohmann::json& data, const AnimatorController& controller);
    int parameterOf(const nlohmann::json& data, const char* key, const AnimatorController& controller);

    std::string m_file;
    std::string m_asset;
    std::string m_field;
};

} // namespace torvel
