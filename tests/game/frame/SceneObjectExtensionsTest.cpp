/*
 * Checks the search for an object by name through a small tree, and the component lookup beside
 * it. The tree has two objects of the same name at different depths and one object below an
 * inactive parent, so both the visiting order and the handling of inactive branches can be seen in
 * the result.
 */
#include "game/frame/ComponentExtensions.h"
#include "game/frame/SceneObjectExtensions.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class Marker final : public Component {};

// root
//   a
//     shared (1)      <- depth first: met before the second one
//   b (inactive)
//     only-hidden
//   shared (2)
struct Tree {
    Scene scene;
    SceneObject& root = scene.createObject("root");
    SceneObject& a = scene.createObject("a", &root);
    SceneObject& shared1 = scene.createObject("shared", &a);
    SceneObject& b = scene.createObject("b", &root);
    SceneObject& hidden = scene.createObject("only-hidden", &b);
    SceneObject& shared2 = scene.createObject("shared", &root);
    Tree() { b.setActive(false); }
};

TEST(SceneObjectExtensions, FindDeepWalksDepthFirstAndHonoursInactive)
{
    Tree t;
    // The second match is a direct child of the root, so a breadth-first search would return that
    // one instead.
    EXPECT_EQ(SceneObjectExtensions::FindDeep(t.root, "shared", false), &t.shared1);
    // The starting object itself is a candidate.
    EXPECT_EQ(SceneObjectExtensions::FindDeep(t.root, "root", false), &t.root);
    // This object was not switched off itself; its inactive parent is enough to hide it unless the
    // last argument is true.
    EXPECT_EQ(SceneObjectExtensions::FindDeep(t.root, "only-hidden", false), nullptr);
    EXPECT_EQ(SceneObjectExtensions::FindDeep(t.root, "only-hidden", true), &t.hidden);
    EXPECT_EQ(SceneObjectExtensions::FindDeep(t.root, "Shared", true), nullptr);  // exact, case-sensitive
    EXPECT_EQ(SceneObjectExtensions::FindDeep(t.a, "shared", true), &t.shared1);
}

TEST(SceneObjectExtensions, ComponentFormStartsAtItsObjectAndHasComponentLooksOnlyThere)
{
    Tree t;
    Marker& marker = t.a.addComponent<Marker>();
    EXPECT_EQ(ComponentExtensions::FindDeep(marker, "shared", false), &t.shared1);
    EXPECT_TRUE(SceneObjectExtensions::HasComponent<Marker>(t.a));
    // The marker sits on a child of the root, and children do not count.
    EXPECT_FALSE(SceneObjectExtensions::HasComponent<Marker>(t.root));
}

} // namespace
} // namespace torvel
