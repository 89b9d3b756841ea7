/*
 * Picks the primitive for a body segment and bakes it to size with a scale matrix.
 */
#include "platform/render/SegmentMesh.h"

#include "platform/anim/BodySegment.h"

#include <glm/gtc/matrix_transform.hpp>

namespace torvel {

std::shared_ptr<const Mesh> segmentUnitMesh(const BodySegment& segment)
{
    // Sizes 0.2, 0.6, 0.1 give a height ratio of 3; without a positive width the ratio is 1.
    const float diameter = std::max(segment.size.x, segment.size.z);
    auto mesh = Mesh::primitive(segment.shape, diameter > 0.0f ? segment.size.y / diameter : 1.0f);
    return mesh ? mesh : Mesh::primitive("box");
}

std::shared_ptr<Mesh> bakeSegmentMesh(const BodySegment& segment)
{
    return segmentUnitMesh(segment)->transformed(glm::scale(Mat4(1.0f), segment.size));
}

} // namespace torvel
