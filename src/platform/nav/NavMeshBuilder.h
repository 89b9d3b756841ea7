#pragma once
// Builds one Detour navigation tile (a solo mesh) from world geometry with
// Recast: voxelise, drop what a person cannot stand on or pass under, erode by
// the agent radius, cut into regions and polygons, add height detail. Pure: no
// scene, no files; NavMeshCache decides whether a build is needed at all.
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"

#include <optional>
#include <string>
#include <vector>

struct rcConfig;

namespace torvel {

class NavMeshBuilder {
public:
    // The serialised Detour tile, or nothing (with the reason in whyNot) when
    // the geometry is empty or has no walkable surface, or Recast fails.
    static std::optional<std::vector<unsigned char>> build(const NavGeometry& geometry,
                                                           const NavBuildSettings& settings,
                                                           std::string* whyNot = nullptr);
    // The Recast configuration build() voxelises with: the settings in Recast's
    // units, over the geometry's bounds with headroom for a standing person.
    static void recastConfig(const NavGeometry& geometry, const NavBuildSettings& settings, rcConfig& config);
};

} // namespace torvel
