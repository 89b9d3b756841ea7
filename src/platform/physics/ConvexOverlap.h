#pragma once
// Whether two convex volumes share any space (touching counts). Used for trigger
// volumes, whose pairs skip Bullet's contact generation.
#include <LinearMath/btTransform.h>

class btConvexShape;

namespace torvel {

bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);

// Two balls, by their centres and radii: what convexOverlap answers for them.
inline bool ballsOverlap(const btVector3& centreA, btScalar radiusA, const btVector3& centreB, btScalar radiusB)
{
    const btScalar reach = radiusA + radiusB;
    return (centreA - centreB).length2() <= reach * reach;
}

} // namespace torvel
