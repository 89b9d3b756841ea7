/*
 * These tests give a component two layer masks and check which layer pairs stop colliding in the
 * scene's physics world. Each case uses a new scene and compares the whole layer table with a list
 * of expected pairs, so a pair switched off by mistake fails as well as one left on.
 */
#include "game/frame/LayerCollisionIgnores.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace torvel {
namespace {

struct IgnoreCase {
    const char* name;
    std::int32_t layer;
    std::int32_t ignores;
    std::set<std::pair<int, int>> off;  // pairs (a <= b) switched off; all others stay on
};

class LayerCollisionIgnoresMasks : public testing::TestWithParam<IgnoreCase> {};

TEST_P(LayerCollisionIgnoresMasks, SwitchesOffExactlyTheCrossPairs)
{
    const IgnoreCase c = GetParam();
    // The masks are set before created runs, as the scene loader does.
    Scene loaded;
    // Holding the hooks delays the component's created call until both masks are set. Otherwise it
    // would run with the masks still at their defaults.
    loaded.holdHooks();
    auto& component = loaded.createObject("Ignores").addComponent<LayerCollisionIgnores>();
    component.layer = c.layer;
    component.ignores = c.ignores;
    loaded.releaseHooks();
    PhysicsWorld& w = PhysicsWorld::of(loaded);
    // Starting b at a visits each unordered pair once, the layer with itself included, 528 pairs
    // in all.
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            EXPECT_EQ(w.layersCollide(a, b), !c.off.contains({a, b})) << a << " " << b;
}

// In Cross, layers 8 and 9 meet ignores 0 and 9, giving 8-0, 8-9, 9-0 and 9-9, written with the
// lower number first. TopBit uses the sign bit, so the mask is negative and layer 31 must still be
// found.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayerCollisionIgnoresMasks,
    testing::Values(IgnoreCase{"EmptyLayer", 0, 0b110, {}}, IgnoreCase{"EmptyIgnores", 0b1, 0, {}},
                    IgnoreCase{"SameLayerBoth", 1 << 8, 1 << 8, {{8, 8}}},
                    IgnoreCase{"Cross", (1 << 8) | (1 << 9), (1 << 0) | (1 << 9), {{0, 8}, {8, 9}, {0, 9}, {9, 9}}},
                    IgnoreCase{"TopBit", std::int32_t(0x80000000u), 1, {{0, 31}}}),
    [](const testing::TestParamInfo<IgnoreCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace torvel
