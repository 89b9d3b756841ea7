#pragma once
// Whether two convex volumes share any space (touching counts). Used for trigger
// volumes, whose pairs skip Bullet's contact generation.
#include <LinearMath/btTransform.h>

class btConvexShape;

namespace torvel {

bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb);

} // namespace torvel
