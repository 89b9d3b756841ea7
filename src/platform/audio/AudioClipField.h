#pragma once
// Clip fields in scene data name a clip: {"sound": "hit_wood"}, looked up in
// the scene's own AudioLibrary service if it has one, else in the library of
// the data directory; null leaves the field empty. An unknown name fails the
// load like a dangling object reference, naming the file, object and field.
// Include this where a component registers a field of type AudioClipRef.
#include "platform/audio/AudioClip.h"
#include "platform/scene/FieldCodec.h"

namespace torvel {

void loadAudioClipField(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx);

template <>
struct FieldCodec<AudioClipRef> : FieldCodecBase<AudioClipRef> {
    static const char* kind() { return "an audio clip name"; }
    static void load(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx) { loadAudioClipField(j, out, ctx); }
};

} // namespace torvel
