// Handles that read empty after removal, removal deferred to the end of the
// frame, finding objects and components, and placement under parents.
#include "support/TestWorld.h"
#include "support/ExpectNear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace torvel::test {
namespace {

using ::testing::ElementsAre;

// The two markers are empty because the searches tell components apart by type alone.
class TestMarker : public Component {};
class TestOtherMarker : public Component {};

class SceneRemoval : public ::testing::Test {
protected:
    TestWorld world;
};

TEST_F(SceneRemoval, HandlesReadEmptyOnceTheRemovalApplies)
{
    SceneObject& a = world.scene.createObject("A");
    Ref<SceneObject> object = a.ref();
    Ref<TestRecorder> component = world.recorder(a, "a").ref<TestRecorder>();
    // A handle to the base type made from the derived one must go empty together with it.
    Ref<Component> asBase = component;
    world.frame();

    world.scene.remove(a);
    // Between remove and the end of the next frame the object is still there, so handles go on
    // reading as filled.
    EXPECT_TRUE(object) << "removal waits for the end of the frame";
    EXPECT_TRUE(component);
    world.frame();

    EXPECT_TRUE(object.empty());
    EXPECT_TRUE(component.empty());
    EXPECT_TRUE(asBase.empty());
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(world.scene.objectCount(), 0u);
    // Passing true includes inactive objects, so a null result means the object is gone and not
    // merely hidden.
    EXPECT_EQ(world.scene.find("A", true), nullptr);
}

TEST_F(SceneRemoval, DereferencingAnEmptyHandleStopsWithAMessage)
{
    SceneObject& a = world.scene.createObject("A");
    Ref<SceneObject> object = a.ref();
    world.scene.remove(a);
    world.frame();
    // EXPECT_DEATH runs the statement in a child process, so the abort does not end the test, and
    // matches the text against its error output.
    EXPECT_DEATH(object->name(), "dereferenced while empty");
    // A handle that was never filled must stop in the same way as one whose object was removed.
    EXPECT_DEATH((void)*Ref<SceneObject>(), "dereferenced while empty");
}

TEST_F(SceneRemoval, RemovalInsideAHookWaitsForTheEndOfTheFrame)
{
    SceneObject& killer = world.scene.createObject("Killer");
    SceneObject& victim = world.scene.createObject("Victim");
    TestRecorder& k = world.recorder(killer, "k");
    world.recorder(victim, "v");
    // This frame runs before the hook is set and its log is cleared, so the expected list holds
    // just the frame in which the removal happens.
    world.frame();
    world.clearLog();
    // The handle is taken before the removal because the plain reference can't be used to ask
    // whether the object still exists.
    Ref<SceneObject> victimRef = victim.ref();
    k.onTick = [&](TestRecorder&) { world.scene.remove(victim); };

    world.frame();
    // The victim still gets this frame's later hooks, then goes before drawGui.
    EXPECT_THAT(*world.log, ElementsAre("k.physicsTick", "v.physicsTick", "k.tick", "v.tick", "k.lateTick",
                                        "v.lateTick", "v.disabled", "k.drawGui"));
    EXPECT_TRUE(victimRef.empty());
    EXPECT_EQ(world.scene.objectCount(), 1u);
}

// Only the parent is passed to remove. The child and the grandchild's component must go with it,
// while the unrelated root stays.
TEST_F(SceneRemoval, RemovingAParentRemovesItsWholeSubtree)
{
    SceneObject& parent = world.scene.createObject("Parent");
    SceneObject& child = world.scene.createObject("Child", &parent);
    SceneObject& grandchild = world.scene.createObject("Grandchild", &child);
    SceneObject& bystander = world.scene.createObject("Bystander");
    Ref<TestRecorder> grandRec = world.recorder(grandchild, "g").ref<TestRecorder>();
    Ref<SceneObject> childRef = child.ref();
    world.frame();

    world.scene.remove(parent);
    world.frame();
    EXPECT_TRUE(childRef.empty());
    EXPECT_TRUE(grandRec.empty());
    // The grandchild's recorder is the only one in this scene, so its disabled hook shows that
    // components deep in the subtree are told before they go.
    EXPECT_EQ(world.log->back(), "g.disabled");
    EXPECT_EQ(world.scene.objectCount(), 1u);
    EXPECT_THAT(world.scene.roots(), ElementsAre(&bystander));
}

TEST_F(SceneRemoval, RemovingAComponentKeepsItsObject)
{
    SceneObject& a = world.scene.createObject("A");
    TestRecorder& gone = world.recorder(a, "gone");
    world.recorder(a, "kept");
    Ref<TestRecorder> goneRef = gone.ref<TestRecorder>();
    world.frame();
    world.scene.removeComponent(gone);
    // This frame applies the removal. The log is cleared after it, so the next frame shows which
    // hooks are left.
    world.frame();
    world.clearLog();
    world.frame();

    EXPECT_TRUE(goneRef.empty());
    EXPECT_EQ(a.components().size(), 1u);
    // The removed recorder was added first, so getComponent would return it if it were still
    // attached.
    EXPECT_EQ(a.getComponent<TestRecorder>()->label, "kept");
    EXPECT_THAT(*world.log, ElementsAre("kept.physicsTick", "kept.tick", "kept.lateTick", "kept.drawGui"));
}

// Each tick creates an object and removes it in the same hook, named Temp0, Temp1 and so on. The
// object must be gone by the end of that frame without ever ticking, so after 20 frames only the
// host is left.
TEST_F(SceneRemoval, ObjectsCreatedAndRemovedWithinAHookAreSafe)
{
    SceneObject& host = world.scene.createObject("Host");
    int spawned = 0;
    world.recorder(host, "h").onTick = [&](TestRecorder&) {
        SceneObject& temp = world.scene.createObject("Temp" + std::to_string(spawned++));
        world.recorder(temp, "t");
        world.scene.remove(temp);
    };
    world.frames(20);
    EXPECT_EQ(world.scene.objectCount(), 1u);
    EXPECT_EQ(std::count(world.log->begin(), world.log->end(), "t.tick"), 0);
}

// World: the tree every finding test searches.
//   World (TestMarker)
//     Enemies (TestOtherMarker)
//       Grunt [Enemy] (TestMarker)
//       Sleeper [Enemy], hidden (TestMarker)
//     Player [Player] (TestMarker, TestOtherMarker)
//   Ui
//     _HudCanvas
//       TextInfo
class SceneFinding : public ::testing::Test {
protected:
    SceneFinding()
    {
        world = &scene.createObject("World");
        enemies = &scene.createObject("Enemies", world);
        grunt = &scene.createObject("Grunt", enemies);
        sleeper = &scene.createObject("Sleeper", enemies);
        player = &scene.createObject("Player", world);
        ui = &scene.createObject("Ui");
        // The canvas is created inside the argument list and no pointer to it is kept; the tests
        // reach it through paths.
        text = &scene.createObject("TextInfo", &scene.createObject("_HudCanvas", ui));
        grunt->setTag("Enemy");
        sleeper->setTag("Enemy");
        // Sleeper is the one inactive object in the tree, so it is what separates the searches
        // that include hidden objects from those that don't.
        sleeper->setActive(false);
        player->setTag("Player");
        world->addComponent<TestMarker>();
        enemies->addComponent<TestOtherMarker>();
        grunt->addComponent<TestMarker>();
        sleeper->addComponent<TestMarker>();
        player->addComponent<TestMarker>();
        player->addComponent<TestOtherMarker>();
    }

    Scene scene;
    // These pointers are set in the constructor body and point to objects of the scene. They stay
    // valid because no test of this fixture removes anything.
    SceneObject* world;
    SceneObject* enemies;
    SceneObject* grunt;
    SceneObject* sleeper;
    SceneObject* player;
    SceneObject* ui;
    SceneObject* text;
};

// Searches up and down both start at the object itself: Player finds its own marker, while Grunt
// has none of that type and gets the one on Enemies.
TEST_F(SceneFinding, ComponentsByTypeOnTheObjectItsChildrenAndParents)
{
    EXPECT_EQ(grunt->getComponent<TestOtherMarker>(), nullptr);
    EXPECT_EQ(grunt->getComponentInParent<TestOtherMarker>(), enemies->getComponent<TestOtherMarker>());
    EXPECT_EQ(player->getComponentInParent<TestOtherMarker>(), player->getComponent<TestOtherMarker>());
    EXPECT_EQ(world->getComponentInChildren<TestMarker>(), world->getComponent<TestMarker>());  // itself first
    EXPECT_EQ(enemies->getComponentInChildren<TestMarker>(), grunt->getComponent<TestMarker>());
    EXPECT_EQ(ui->getComponentInChildren<TestMarker>(), nullptr);
}

TEST_F(SceneFinding, InactiveChildrenOnlyWhenAskedFor)
{
    EXPECT_THAT(enemies->getComponentsInChildren<TestMarker>(), ElementsAre(grunt->getComponent<TestMarker>()));
    EXPECT_THAT(enemies->getComponentsInChildren<TestMarker>(true),
                ElementsAre(grunt->getComponent<TestMarker>(), sleeper->getComponent<TestMarker>()));
    // The object the search starts from is held to the same rule: Sleeper is inactive, so even its
    // own marker is passed over unless true is given.
    EXPECT_EQ(sleeper->getComponentInChildren<TestMarker>(), nullptr);
    EXPECT_NE(sleeper->getComponentInChildren<TestMarker>(true), nullptr);
}

// The order is depth first, a parent before its children and a whole branch before the next
// sibling: World, then Grunt under Enemies, then Player. Including inactive objects adds Sleeper
// as the fourth.
TEST_F(SceneFinding, AllOfATypeInHierarchyOrder)
{
    EXPECT_THAT(scene.findObjectsOfType<TestMarker>(),
                ElementsAre(world->getComponent<TestMarker>(), grunt->getComponent<TestMarker>(),
                            player->getComponent<TestMarker>()));
    EXPECT_EQ(scene.findObjectsOfType<TestMarker>(true).size(), 4u);
    // Enemies and Player both carry this type; the single search returns the earlier one in that
    // order.
    EXPECT_EQ(scene.findObjectOfType<TestOtherMarker>(), enemies->getComponent<TestOtherMarker>());
}

TEST_F(SceneFinding, RootIsTheTopOfTheParentChain)
{
    EXPECT_EQ(grunt->root(), world);
    EXPECT_EQ(world->root(), world);
    EXPECT_EQ(&text->transform().root(), &ui->transform());
}

TEST_F(SceneFinding, ByNamePathAndTag)
{
    EXPECT_EQ(scene.find("Grunt"), grunt);
    EXPECT_EQ(scene.find("Sleeper"), nullptr);
    EXPECT_EQ(scene.find("Sleeper", true), sleeper);
    EXPECT_EQ(scene.findPath("Ui/_HudCanvas/TextInfo"), text);
    EXPECT_EQ(scene.findPath("Ui"), ui);
    // A path must name every level, so leaving out _HudCanvas finds nothing although TextInfo
    // exists further down.
    EXPECT_EQ(scene.findPath("Ui/TextInfo"), nullptr);
    EXPECT_EQ(scene.findPath("Ui/_HudCanvas/TextInfo/More"), nullptr);
    // On an object the path is relative and starts with a child's name, not with the object's own.
    EXPECT_EQ(ui->find("_HudCanvas/TextInfo"), text);
    EXPECT_EQ(text->path(), "Ui/_HudCanvas/TextInfo");
    EXPECT_EQ(scene.findWithTag("Player"), player);
    EXPECT_THAT(scene.findAllWithTag("Enemy"), ElementsAre(grunt));  // the hidden one is not found
    EXPECT_EQ(scene.findWithTag("Nobody"), nullptr);
}


class ScenePlacement : public ::testing::Test {
protected:
    ScenePlacement()
    {
        // The parent is moved, turned and scaled at once, so leaving out a step or applying the
        // steps in the wrong order gives a different world position.
        parent.transform().setLocalPosition({10, 0, 0});
        parent.transform().setLocalRotation(quatFromEulerDegrees({0, 90, 0}));
        parent.transform().setLocalScale(Vec3(2.0f));
    }

    Scene scene;
    SceneObject& parent = scene.createObject("Parent");
    SceneObject& child = scene.createObject("Child", &parent);
};

// Local {1, 0, 0} is scaled to {2, 0, 0}, turned to {0, 0, -2}, then moved by the parent's {10, 0,
// 0} to {10, 0, -2}.
TEST_F(ScenePlacement, WorldPlacementComesFromTheParentChain)
{
    child.transform().setLocalPosition({1, 0, 0});
    // Scaled by 2, then turned a quarter about +y: +x goes to -z.
    expectNear(child.transform().position(), {10, 0, -2});
    // The child has no rotation of its own, so its forward is the parent's: the quarter turn takes
    // +z to +x.
    expectNear(child.transform().forward(), {1, 0, 0});
    expectNear(child.transform().lossyScale(), Vec3(2.0f));

    // Setting a world position works backwards through the parent: {10, 4, 0} less {10, 0, 0} is
    // {0, 4, 0}, the turn about y leaves it alone, and dividing by the scale of 2 gives {0, 2, 0}.
    child.transform().setPosition({10, 4, 0});
    expectNear(child.transform().localPosition(), {0, 2, 0});
    expectNear(child.transform().inverseTransformPoint(child.transform().position()), {0, 0, 0});
}

TEST_F(ScenePlacement, ReparentingKeepsWorldOrLocalPlacementAsAsked)
{
    child.transform().setLocalPosition({1, 0, 0});
    SceneObject& other = scene.createObject("Other");
    SceneObject& second = scene.createObject("Second", &parent);
    second.transform().setLocalPosition({1, 0, 0});

    // With true the world placement is kept, so the local values have to take over what the old
    // parent supplied, its scale of 2 included.
    child.transform().setParent(&other, true);
    expectNear(child.transform().position(), {10, 0, -2});
    expectNear(child.transform().lossyScale(), Vec3(2.0f));
    // With false the local {1, 0, 0} is kept. The new parent is unmoved at the origin, so the same
    // numbers become the world position.
    second.transform().setParent(&other, false);
    expectNear(second.transform().position(), {1, 0, 0});
    EXPECT_EQ(parent.childCount(), 0u);
    // New children go to the end of the list: the first one moved has index 0, this one 1.
    EXPECT_EQ(other.child(1), &second);
    EXPECT_EQ(second.transform().siblingIndex(), 1u);
}

// Both calls must leave the tree as it was. A parent placed under itself or its descendant would
// close a loop, and a walk up the parent chain, as for root() or path(), would have no top to
// reach.
TEST_F(ScenePlacement, AParentCannotMoveUnderItsOwnDescendant)
{
    SceneObject& grandchild = scene.createObject("Grandchild", &child);
    parent.transform().setParent(&grandchild);
    parent.transform().setParent(&parent);
    EXPECT_EQ(parent.transform().parent(), nullptr);
    EXPECT_EQ(grandchild.root(), &parent);
    EXPECT_EQ(grandchild.path(), "Parent/Child/Grandchild");
}

} // namespace
} // namespace torvel::test
