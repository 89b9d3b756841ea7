#pragma once
// The mesh of a body segment of the humanoid rig (see anim/BodySegment): the
// primitive its shape names (a box for an unknown one), built for its size.
// Drawing uses the unit mesh and scale; severing a limb bakes a sized copy.
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace torvel {

class BodySegment;

std::shared_ptr<const Mesh> segmentUnitMesh(const BodySegment& segment);
// The segment's mesh at its size, in its object's own space.
std::shared_ptr<Mesh> bakeSegmentMesh(const BodySegment& segment);

} // namespace torvel
