// The closed forms for spheres must agree with what GJK decides for the same
// pair, on both sides of touching, whichever side the sphere is on; and what
// goes to GJK must be decided by the touching distance too.
#include "platform/physics/ConvexOverlap.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConeShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace torvel {
namespace {

// One shape set against a sphere of radius 1. The expected verdict is worked out by hand from the
// touching distance, not taken from another algorithm.
struct OverlapCase {
    const char* name;
    // A maker and not a shape, because test parameters must be copyable and a unique_ptr isn't.
    // Each run builds and owns its own shape.
    std::function<std::unique_ptr<btConvexShape>()> other;
    btTransform otherPose;
    btVector3 sphereAt;
    bool overlaps;
};

// Takes the origin first, the reverse of btTransform's constructor, so that cases without a
// rotation can leave it out.
btTransform at(btVector3 origin, btQuaternion rotation = btQuaternion::getIdentity())
{
    return btTransform(rotation, origin);
}

const btQuaternion kTilted(btVector3(0, 0, 1), SIMD_HALF_PI * 0.5f);

class SphereOverlap : public testing::TestWithParam<OverlapCase> {};

TEST_P(SphereOverlap, AgreesWithTheTouchingDistance)
{
    const OverlapCase& c = GetParam();
    const btSphereShape sphere(1.0f);
    const std::unique_ptr<btConvexShape> other = c.other();
    const btTransform spherePose = at(c.sphereAt);
    // Asked in both orders, since the sphere may be either argument and the verdict must not
    // depend on which.
    EXPECT_EQ(convexOverlap(sphere, spherePose, *other, c.otherPose), c.overlaps);
    EXPECT_EQ(convexOverlap(*other, c.otherPose, sphere, spherePose), c.overlaps);
}

// Returns a maker that holds the radius by value, so it stays valid after this call has ended.
auto sphere(float r)
{
    return [r] { return std::make_unique<btSphereShape>(r); };
}
// Radius 0.5, core segment from y -1 to 1.
auto capsuleShape()
{
    return [] { return std::make_unique<btCapsuleShape>(0.5f, 2.0f); };
}
// Half extents 1 x 2 x 1, Bullet's default margin inside them.
auto boxShape()
{
    return [] { return std::make_unique<btBoxShape>(btVector3(1, 2, 1)); };
}

// Pairs sit just outside and just inside the touching distance. Spheres touch at 1 + 0.5 = 1.5, a
// capsule's cap at 1 + 0.5 + 1 = 2.5, a box face at 1 + 1 = 2. At the box corner (1, 2), the
// sphere at (1.8, 2.8) is 1.13 away and clear, while (1.6, 2.6) is 0.85 away and overlaps. The
// cone's tip is at y 1, so its limit is 2. SphereConcentric covers a centre distance of zero,
// where no direction between the centres exists.
INSTANTIATE_TEST_SUITE_P(
    Shapes, SphereOverlap,
    testing::Values(
        OverlapCase{"SphereJustApart", sphere(0.5f), at({0, 0, 0}), {1.52f, 0, 0}, false},
        OverlapCase{"SphereJustIn", sphere(0.5f), at({0, 0, 0}), {1.48f, 0, 0}, true},
        OverlapCase{"SphereConcentric", sphere(0.5f), at({0, 0, 0}), {0, 0, 0}, true},
        OverlapCase{"CapsuleSideApart", capsuleShape(), at({0, 0, 0}), {1.52f, 0.5f, 0}, false},
        OverlapCase{"CapsuleSideIn", capsuleShape(), at({0, 0, 0}), {1.48f, 0.5f, 0}, true},
        OverlapCase{"CapsuleCapApart", capsuleShape(), at({0, 0, 0}), {0, 2.52f, 0}, false},
        OverlapCase{"CapsuleCapIn", capsuleShape(), at({0, 0, 0}), {0, 2.48f, 0}, true},
        OverlapCase{"CapsuleTiltedApart", capsuleShape(), at({3, 0, 0}, kTilted), {3.0f - 1.52f * 0.7071f, -1.52f * 0.7071f, 0},
                    false},
        OverlapCase{"CapsuleTiltedIn", capsuleShape(), at({3, 0, 0}, kTilted), {3.0f - 1.4f * 0.7071f, -1.4f * 0.7071f, 0}, true},
        OverlapCase{"BoxFaceApart", boxShape(), at({0, 0, 0}), {2.03f, 0, 0}, false},
        OverlapCase{"BoxFaceIn", boxShape(), at({0, 0, 0}), {1.97f, 0, 0}, true},
        OverlapCase{"BoxInside", boxShape(), at({0, 0, 0}), {0, 1, 0}, true},
        OverlapCase{"BoxCornerApart", boxShape(), at({0, 0, 0}), {1.8f, 2.8f, 0}, false},
        OverlapCase{"BoxCornerIn", boxShape(), at({0, 0, 0}), {1.6f, 2.6f, 0}, true},
        OverlapCase{"BoxTurnedApart", boxShape(), at({0, 0, 0}, btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)), {0, 0, 2.03f},
                    false},
        OverlapCase{"BoxTurnedIn", boxShape(), at({0, 0, 0}, btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)), {0, 0, 1.97f}, true},
        OverlapCase{"ConeApart", [] { return std::make_unique<btConeShape>(1.0f, 2.0f); }, at({0, 0, 0}), {0, 2.2f, 0},
                    false},
        OverlapCase{"ConeIn", [] { return std::make_unique<btConeShape>(1.0f, 2.0f); }, at({0, 0, 0}), {0, 1.8f, 0}, true},
        OverlapCase{"FarApart", boxShape(), at({0, 0, 0}), {40, 0, 0}, false}),
    [](const testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

// A capsule against a box: the end-sphere shortcut must not change the verdict.
struct CapsuleBoxCase {
    const char* name;
    btTransform capsulePose;
    bool overlaps;
    // Cases that don't name a box size get this one; the wall cases replace it with a box only 0.4
    // thick in x.
    btVector3 boxHalf{1, 2, 1};
};

class CapsuleBoxOverlap : public testing::TestWithParam<CapsuleBoxCase> {};

TEST_P(CapsuleBoxOverlap, AgreesWithTheTouchingDistance)
{
    const CapsuleBoxCase& c = GetParam();
    // The 2.0 is the length between the cap centres, so the capsule reaches 1.5 from its middle
    // along its axis.
    const btCapsuleShape capsuleShape(0.5f, 2.0f);
    const btBoxShape boxShape(c.boxHalf);
    EXPECT_EQ(convexOverlap(capsuleShape, c.capsulePose, boxShape, at({0, 0, 0})), c.overlaps);
    EXPECT_EQ(convexOverlap(boxShape, at({0, 0, 0}), capsuleShape, c.capsulePose), c.overlaps);
}

// A quarter turn about z lays the capsule along x, with its cap centres at x -1 and 1.
const btQuaternion kLying(btVector3(0, 0, 1), SIMD_HALF_PI);

// The box top is at y 2: a capsule at 3.4 reaches down to 1.9 and overlaps, one at 3.6 only to
// 2.1. In LyingThroughWall each end sphere stops at 0.5 from the middle while the wall ends at
// 0.2, so testing the ends alone would miss the overlap. LyingBesideWall leaves a gap of 0.1 in z.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CapsuleBoxOverlap,
    testing::Values(CapsuleBoxCase{"Inside", at({0, 0, 0}), true},
                    CapsuleBoxCase{"TopCapIn", at({0, 3.4f, 0}), true},
                    CapsuleBoxCase{"TopCapApart", at({0, 3.6f, 0}), false},
                    CapsuleBoxCase{"SideApart", at({1.55f, 0, 0}), false},
                    // Both ends outside a thin wall, the middle through it.
                    CapsuleBoxCase{"LyingThroughWall", at({0, 0, 0}, kLying), true, {0.2f, 2, 1}},
                    CapsuleBoxCase{"LyingBesideWall", at({0, 0, 1.6f}, kLying), false, {0.2f, 2, 1}}),
    [](const testing::TestParamInfo<CapsuleBoxCase>& info) { return std::string(info.param.name); });

// Neither side a sphere: GJK's distance between the inner shapes, less both
// margins, decides; deep inside must count as much as just touching.
struct GjkCase {
    const char* name;
    std::function<std::unique_ptr<btConvexShape>()> a;
    std::function<std::unique_ptr<btConvexShape>()> b;
    // Shape a stays at the origin, so this pose is also the offset between the two shapes.
    btTransform bPose;
    bool overlaps;
};

class GjkOverlap : public testing::TestWithParam<GjkCase> {};

TEST_P(GjkOverlap, AgreesWithTheTouchingDistance)
{
    const GjkCase& c = GetParam();
    const std::unique_ptr<btConvexShape> a = c.a();
    const std::unique_ptr<btConvexShape> b = c.b();
    EXPECT_EQ(convexOverlap(*a, at({0, 0, 0}), *b, c.bPose), c.overlaps);
    // The swapped call must give the same answer, with each pose moving along with its shape.
    EXPECT_EQ(convexOverlap(*b, c.bPose, *a, at({0, 0, 0})), c.overlaps);
}

// Base radius 1 and height 2, centred on the origin, so the base lies at y -1 and the tip at y 1.
auto cone()
{
    return [] { return std::make_unique<btConeShape>(1.0f, 2.0f); };
}

// Box faces touch at 1 + 1 = 2 and parallel capsules at 0.5 + 0.5 = 1, so 2.03 and 1.03 are just
// clear. ConeOverBox has the cone's base at 2.2 over a box top at 2. BoxInBox, CapsulesCrossed and
// ConeInBox lie deep inside each other, where there is no gap to measure.
INSTANTIATE_TEST_SUITE_P(
    Shapes, GjkOverlap,
    testing::Values(GjkCase{"BoxesFacesApart", boxShape(), boxShape(), at({2.03f, 0, 0}), false},
                    GjkCase{"BoxesFacesIn", boxShape(), boxShape(), at({1.97f, 0, 0}), true},
                    GjkCase{"BoxInBox", boxShape(), boxShape(), at({0.1f, 0.2f, 0}), true},
                    GjkCase{"CapsulesCrossed", capsuleShape(), capsuleShape(), at({0, 0, 0}, kTilted), true},
                    GjkCase{"CapsulesSideApart", capsuleShape(), capsuleShape(), at({1.03f, 0, 0}), false},
                    GjkCase{"ConeInBox", boxShape(), cone(), at({0, 0.5f, 0}), true},
                    GjkCase{"ConeOverBox", boxShape(), cone(), at({0, 3.2f, 0}), false}),
    [](const testing::TestParamInfo<GjkCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvel
