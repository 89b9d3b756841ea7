/*
 * Registers the component and its layer mask field during static initialisation, without an
 * explicit call, and looks up a scene's instance by type.
 */
#include "platform/nav/NavMeshSettings.h"

#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"

namespace torvel {
namespace {

const auto registeredNavMeshSettings =
    ComponentType<NavMeshSettings>("NavMeshSettings").layerMaskField("ignoredLayers", &NavMeshSettings::ignoredLayers);

} // namespace

NavMeshSettings* NavMeshSettings::find(const Scene& scene) { return scene.findObjectOfType<NavMeshSettings>(); }

} // namespace torvel
