/*
 * Turns a clip name in scene data into a shared clip, taking the scene's library before the
 * process-wide one.
 */
#include "platform/audio/AudioClipField.h"

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/SoundRecipeError.h"
#include "platform/scene/Scene.h"

namespace torvel {

void loadAudioClipField(const nlohmann::json& j, AudioClipRef& out, LoadContext& ctx)
{
    if (j.is_null()) {
        out.reset();
        return;
    }
    ctx.expect(j.is_string(), "expected an audio clip name, got " + std::string(j.type_name()));
    const std::string name = j.get<std::string>();
    const AudioLibrary* library = ctx.scene().service<AudioLibrary>();
    // The process-wide library is touched only when the scene has none, so scenes with their own
    // clips load even if the recipe files are bad.
    if (!library) {
        try {
            library = &AudioLibrary::current();
        } catch (const SoundRecipeError& e) {
            ctx.fail(std::string("the sound recipes cannot be read: ") + e.what());
        }
    }
    out = library->find(name);
    if (!out)
        ctx.fail("no audio clip is named \"" + name + "\"");
}

} // namespace torvel
