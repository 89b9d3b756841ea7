#include "platform/physics/ConvexOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <optional>

namespace torvel {

namespace {

// Closest point to p on the segment a..b.
btVector3 closestOnSegment(const btVector3& p, const btVector3& a, const btVector3& b)
{
    const btVector3 ab = b - a;
    const btScalar lengthSq = ab.length2();
    if (lengthSq <= SIMD_EPSILON)
        return a;
    const btScalar t = std::clamp((p - a).dot(ab) / lengthSq, btScalar(0), btScalar(1));
    return a + ab * t;
}

bool withinReach(const btVector3& p, const btVector3& q, btScalar reach) { return (p - q).length2() <= reach * reach; }

// From a capsule's centre to the top of its core segment, in its own frame.
btVector3 coreHalf(const btCapsuleShape& capsule)
{
    btVector3 half(0, 0, 0);
    half[capsule.getUpAxis()] = capsule.getHalfHeight();
    return half;
}

// A capsule is its core segment grown by its radius.
bool sphereCapsule(btScalar radius, const btVector3& centre, const btCapsuleShape& capsule, const btTransform& t)
{
    const btVector3 half = coreHalf(capsule);
    const btVector3 onCore = closestOnSegment(centre, t(-half), t(half));
    return withinReach(centre, onCore, radius + capsule.getRadius());
}

// Bullet's box is its inner box grown by its margin: GJK measures the distance
// to that inner box and takes the margin off, and so does this.
bool sphereBox(btScalar radius, const btVector3& centre, const btBoxShape& box, const btTransform& t)
{
    const btVector3 local = t.invXform(centre);
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    btVector3 inside = local;
    for (int i = 0; i < 3; ++i)
        inside[i] = std::clamp(local[i], -half[i], half[i]);
    return withinReach(local, inside, radius + box.getMargin());
}

// The shapes the closed forms cover; anything else goes through GJK.
std::optional<bool> sphereAgainst(const btSphereShape& sphere, const btVector3& centre, const btConvexShape& other,
                                  const btTransform& t)
{
    const btScalar radius = sphere.getRadius();
    switch (other.getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        return ballsOverlap(centre, radius, t.getOrigin(), static_cast<const btSphereShape&>(other).getRadius());
    case CAPSULE_SHAPE_PROXYTYPE:
        return sphereCapsule(radius, centre, static_cast<const btCapsuleShape&>(other), t);
    case BOX_SHAPE_PROXYTYPE:
        return sphereBox(radius, centre, static_cast<const btBoxShape&>(other), t);
    default:
        return std::nullopt;
    }
}

std::optional<bool> closedForm(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                               const btTransform& tb)
{
    if (a.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return sphereAgainst(static_cast<const btSphereShape&>(a), ta.getOrigin(), b, tb);
    if (b.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return sphereAgainst(static_cast<const btSphereShape&>(b), tb.getOrigin(), a, ta);
    return std::nullopt;
}

// A capsule whose end sphere meets a box meets it too: the usual case of a
// person standing in a large box trigger, settled without GJK.
bool capsuleEndInBox(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb)
{
    if (a.getShapeType() != CAPSULE_SHAPE_PROXYTYPE || b.getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    const auto& capsule = static_cast<const btCapsuleShape&>(a);
    const auto& box = static_cast<const btBoxShape&>(b);
    const btVector3 half = coreHalf(capsule);
    return sphereBox(capsule.getRadius(), ta(half), box, tb) || sphereBox(capsule.getRadius(), ta(-half), box, tb);
}

// Volumes whose bounding boxes are apart share no space; the boxes hold the margins.
bool boundsApart(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb)
{
    btVector3 minA;
    btVector3 maxA;
    btVector3 minB;
    btVector3 maxB;
    a.getAabb(ta, minA, maxA);
    b.getAabb(tb, minB, maxB);
    for (int i = 0; i < 3; ++i)
        if (maxA[i] < minB[i] || maxB[i] < minA[i])
            return true;
    return false;
}

// GJK on the inner shapes, margins taken off the distance after: a yes or no
// needs no penetration depth, and asking the pair detector for one ran EPA on
// every overlapping pair.
bool gjkOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb)
{
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = tb.getOrigin() - ta.getOrigin();
    // Inside each other, or a failed solve: the inner shapes share space.
    if (!btGjkEpaSolver2::Distance(&a, ta, &b, tb, guess.fuzzyZero() ? btVector3(1, 0, 0) : guess, result))
        return true;
    return result.distance <= a.getMargin() + b.getMargin();
}

} // namespace

// Trigger volumes are mostly spheres around persons; those get a closed form,
// which is what GJK converges to without its iterations.
bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb)
{
    if (const std::optional<bool> exact = closedForm(a, ta, b, tb))
        return *exact;
    if (boundsApart(a, ta, b, tb))
        return false;
    if (capsuleEndInBox(a, ta, b, tb) || capsuleEndInBox(b, tb, a, ta))
        return true;
    return gjkOverlap(a, ta, b, tb);
}

} // namespace torvel
