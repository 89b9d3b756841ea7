/*
 * Registers the light's fields and its type names during static initialisation, and derives the
 * direction from the object's transform at each call.
 */
#include "platform/render/Light.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

// The constant exists so that its initialiser runs. Statics in one file initialise from top to
// bottom, so the enum's names are registered before the field that uses them.
const bool lightEnumsRegistered = [] {
    registerEnum<LightType>("LightType", {{"Directional", 0}, {"Point", 1}});
    return true;
}();

const auto registeredLight = ComponentType<Light>("Light")
                            .field("type", &Light::type)
                            .field("intensity", &Light::intensity)
                            .field("color", &Light::color)
                            .field("shadowStrength", &Light::shadowStrength)
                            .field("shadows", &Light::shadows)
                            .field("range", &Light::range);

} // namespace

Vec3 Light::direction() const { return transform().forward(); }

} // namespace torvel
