/*
 * Registers the scene-wide look settings as data fields and finds a scene's settings and its sun.
 * The sun is worked out afresh on each call, so switching lights on or off takes effect at the
 * next one.
 */
#include "platform/render/RenderSettings.h"

#include "platform/render/RenderFields.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

const auto registeredRenderSettings = ComponentType<RenderSettings>("RenderSettings")
                            .field("fog", &RenderSettings::fog)
                            .field("fogDensity", &RenderSettings::fogDensity)
                            .field("fogColor", &RenderSettings::fogColor)
                            .field("ambientLight", &RenderSettings::ambientLight)
                            .field("skybox", &RenderSettings::skybox)
                            .field("sun", &RenderSettings::sun);

} // namespace

// The lookup result is dereferenced directly, so kProceduralSkyShader must remain a name in the
// built-in shader table.
RenderSettings::RenderSettings() : skybox(*Shader::find(kProceduralSkyShader)) {}

RenderSettings* RenderSettings::find(const Scene& scene) { return scene.findObjectOfType<RenderSettings>(); }

Light* RenderSettings::sunOf(const Scene& scene)
{
    if (RenderSettings* settings = find(scene))
        if (Light* chosen = settings->sun.get(); chosen && chosen->isActiveAndEnabled())
            return chosen;
    Light* brightest = nullptr;
    // The comparison is strict, so of two equally bright lights the one listed first stays the
    // sun.
    for (Light* l : scene.findObjectsOfType<Light>())
        if (l->type == LightType::Directional && l->isActiveAndEnabled() &&
            (!brightest || l->intensity > brightest->intensity))
            brightest = l;
    return brightest;
}

} // namespace torvel
