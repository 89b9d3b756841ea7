#pragma once
// A designer field that names an animation asset (a controller or a rig). The
// scene loader looks the name up in the AnimationLibrary of the data directory
// while it reads the field, so an unknown name is a load error that names the
// file, the object and the field. An empty name means no asset.
#include "platform/anim/AnimationLibrary.h"
#include "platform/scene/FieldCodec.h"

#include <memory>
#include <string>

namespace torvel {

template <class T>
struct AnimAssetRef {
    std::string name;
    std::shared_ptr<const T> asset;
};

using ControllerRef = AnimAssetRef<AnimatorController>;
using RigRef = AnimAssetRef<RigDefinition>;

inline std::shared_ptr<const AnimatorController> lookUpAsset(const AnimationLibrary& library, const std::string& name,
                                                             const AnimatorController*)
{
    return library.controller(name);
}
inline std::shared_ptr<const RigDefinition> lookUpAsset(const AnimationLibrary& library, const std::string& name,
                                                        const RigDefinition*)
{
    return library.rig(name);
}
inline const char* assetKind(const AnimatorController*) { return "animator controller"; }
inline const char* assetKind(const RigDefinition*) { return "humanoid rig"; }

template <class T>
struct FieldCodec<AnimAssetRef<T>> {
    static const char* kind() { return "an asset name"; }
    static void load(const nlohmann::json& j, AnimAssetRef<T>& out, LoadContext& ctx)
    {
        ctx.expect(j.is_string() || j.is_null(), std::string("expected the name of an ") +
                                                     assetKind(static_cast<const T*>(nullptr)));
        out.name = j.is_string() ? j.get<std::string>() : std::string();
        out.asset = nullptr;
        if (out.name.empty())
            return;
        out.asset = lookUpAsset(AnimationLibrary::current(), out.name, static_cast<const T*>(nullptr));
        if (!out.asset)
            ctx.fail(std::string("no ") + assetKind(static_cast<const T*>(nullptr)) + " is named \"" + out.name +
                     "\" in anim/");
    }
    static void copy(const AnimAssetRef<T>& from, AnimAssetRef<T>& to, const CloneMap&) { to = from; }
};

} // namespace torvel
