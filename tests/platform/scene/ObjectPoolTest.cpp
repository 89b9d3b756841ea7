// Copies of objects (fields, internal and external references), the pool that
// hands copies out and takes them back, and removal after game seconds.
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/ObjectPool.h"
#include "support/TestFields.h"
#include "support/TestWorld.h"
#include "support/ExpectNear.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvel::test {
namespace {

using ::testing::ElementsAre;


// Crate (TestFields: target Lid, partner Lid's fields, targets [Crate, Ground])
//   Lid (TestFields: target Crate, partner Ground's fields), hidden
// Ground (TestFields)
class ObjectCloning : public ::testing::Test {
protected:
    ObjectCloning()
    {
        // The members below have already run when this body starts, so every object and component
        // exists and references can be taken in both directions, crate to lid and lid back to
        // crate.
        crate.setTag("Box");
        crate.setLayer(5);
        // The lid is hidden only after its component was added, so the original's created hook has
        // run. A copy made hidden gets that hook only when first shown.
        lid.setActive(false);
        crateFields.count = 4;
        crateFields.label = "crate";
        crateFields.mood = TestMood::Scared;
        crateFields.weights = {1.0f, 2.0f};
        crateFields.target = lid.ref();
        crateFields.partner = lidFields.ref<TestFields>();
        crateFields.targets = {crate.ref(), ground.ref()};
        lidFields.target = crate.ref();
        lidFields.partner = groundFields.ref<TestFields>();
        lidFields.setEnabled(false);
        // One unit straight up the crate's y axis, so a turn of the crate about y does not move
        // the lid.
        lid.transform().setLocalPosition({0, 1, 0});
    }

    // Declaration order is initialisation order here: the world comes first because every
    // reference below points into its scene, and the crate must exist before the lid can be made
    // its child.
    TestWorld world;
    SceneObject& crate = world.scene.createObject("Crate");
    SceneObject& lid = world.scene.createObject("Lid", &crate);
    SceneObject& ground = world.scene.createObject("Ground");
    TestFields& crateFields = crate.addComponent<TestFields>();
    TestFields& lidFields = lid.addComponent<TestFields>();
    TestFields& groundFields = ground.addComponent<TestFields>();
};

TEST_F(ObjectCloning, CopyKeepsFieldValuesAndObjectSettings)
{
    // The copy's root is placed at x = 3 and turned 90 degrees about y. The lid keeps its local
    // offset of (0, 1, 0), which lies on that axis, so it ends at (3, 0 + 1, 0) whatever the turn.
    SceneObject& copy = cloneObject(world.scene, crate, {3, 0, 0}, quatFromEulerDegrees({0, 90, 0}));
    const TestFields& f = *copy.getComponent<TestFields>();
    EXPECT_EQ(f.count, 4);
    EXPECT_EQ(f.label, "crate");
    EXPECT_EQ(f.mood, TestMood::Scared);
    EXPECT_THAT(f.weights, ElementsAre(1.0f, 2.0f));
    EXPECT_EQ(copy.tag(), "Box");
    EXPECT_EQ(copy.layer(), 5);
    expectNear(copy.transform().position(), {3, 0, 0});
    SceneObject& copiedLid = *copy.find("Lid");
    EXPECT_FALSE(copiedLid.activeSelf());
    EXPECT_FALSE(copiedLid.getComponent<TestFields>()->isEnabled());
    expectNear(copiedLid.transform().position(), {3, 1, 0});
}

TEST_F(ObjectCloning, InternalReferencesPointIntoTheCopyExternalOnesStay)
{
    SceneObject& copy = cloneObject(world.scene, crate);
    SceneObject& copiedLid = *copy.find("Lid");
    const TestFields& f = *copy.getComponent<TestFields>();
    const TestFields& lidCopy = *copiedLid.getComponent<TestFields>();
    EXPECT_EQ(f.target.get(), &copiedLid);
    EXPECT_EQ(f.partner.get(), &lidCopy);
    ASSERT_EQ(f.targets.size(), 2u);
    EXPECT_EQ(f.targets[0].get(), &copy);
    // The ground lies outside the copied tree, so this entry keeps naming the original ground
    // while the entry before it moves to the copy.
    EXPECT_EQ(f.targets[1].get(), &ground);
    EXPECT_EQ(lidCopy.target.get(), &copy);
    EXPECT_EQ(lidCopy.partner.get(), &groundFields);
    // The original is untouched.
    EXPECT_EQ(crateFields.target.get(), &lid);
}

TEST_F(ObjectCloning, CopiesGetTheirHooksOnceAllFieldsAreSet)
{
    // The count is static and the fixture's own components have already raised it, so it is reset
    // to count the copy's hooks alone.
    TestFields::createdCount = 0;
    SceneObject& copy = cloneObject(world.scene, crate);
    EXPECT_EQ(TestFields::createdCount, 1);  // the hidden lid's copy is not created yet
    // The crate's target is its lid. Had the hook run while the tree was still being copied, the
    // reference could have been unset at that moment.
    EXPECT_TRUE(copy.getComponent<TestFields>()->targetBoundAtCreated);
}

class ObjectPoolTest : public ::testing::Test {
protected:
    ObjectPoolTest()
    {
        // Hidden before the recorder is added, so the template never gets its created hook and
        // only the copies write hook entries.
        templ.setActive(false);
        world.recorder(templ, "shot");
        pool = &ObjectPool::of(world.scene);
    }

    TestWorld world;
    SceneObject& templ = world.scene.createObject("Shot");
    ObjectPool* pool = nullptr;
};

TEST_F(ObjectPoolTest, SpawnMakesAnActiveCopyAtThePlace)
{
    SceneObject& shot = pool->spawn(templ, {1, 2, 3}, kIdentityRotation);
    EXPECT_NE(&shot, &templ);
    EXPECT_TRUE(shot.activeInHierarchy());
    EXPECT_FALSE(templ.activeInHierarchy());
    expectNear(shot.transform().position(), {1, 2, 3});
    // The copy's recorder is made from the registered type, so it has its own log.
    EXPECT_THAT(*shot.getComponent<TestRecorder>()->log, ElementsAre("shot.created", "shot.enabled"));
    EXPECT_EQ(&ObjectPool::of(world.scene), pool);
}

TEST_F(ObjectPoolTest, GiveBackHidesAtOnceAndTheNextSpawnReusesIt)
{
    SceneObject& shot = pool->spawn(templ, {1, 0, 0}, kIdentityRotation);
    // The reference turns empty once the object is removed from the scene, so it shows below
    // whether the copy outlived its return to the pool.
    Ref<SceneObject> first = shot.ref();
    // Lets the copy start before it goes back, so the count of one at the end shows that reuse
    // does not start it again.
    world.frame();
    pool->giveBack(shot);
    EXPECT_FALSE(shot.activeInHierarchy());
    // Read before any further frame, so the disabled hook must have run inside giveBack.
    EXPECT_EQ(shot.getComponent<TestRecorder>()->log->back(), "shot.disabled");
    EXPECT_EQ(pool->idleCount(templ), 1u);
    // Queued removals are applied during a frame. Two frames would expose a copy that had been
    // queued for removal instead of kept.
    world.frames(2);
    ASSERT_TRUE(first) << "a pooled copy stays in the scene";

    SceneObject& again = pool->spawn(templ, {0, 0, 9}, kIdentityRotation);
    EXPECT_EQ(&again, first.get());
    EXPECT_TRUE(again.activeInHierarchy());
    expectNear(again.transform().position(), {0, 0, 9});
    EXPECT_EQ(pool->idleCount(templ), 0u);
    world.frame();
    const TestRecorder& rec = *again.getComponent<TestRecorder>();
    EXPECT_EQ(rec.count("created"), 1);
    EXPECT_EQ(rec.count("started"), 1);
    // Each of the two spawns shows the copy once, which makes two enabled hooks, while created and
    // started stay at one.
    EXPECT_EQ(rec.count("enabled"), 2);
}

TEST_F(ObjectPoolTest, ObjectNotFromThePoolIsRemovedWhenGivenBack)
{
    SceneObject& stray = world.scene.createObject("Stray");
    Ref<SceneObject> ref = stray.ref();
    pool->giveBack(stray);
    // Hiding takes effect at once, but the object itself goes only when the next frame applies its
    // removals.
    EXPECT_FALSE(stray.activeSelf());
    world.frame();
    EXPECT_TRUE(ref.empty());
}

TEST_F(ObjectPoolTest, PooledCopyRemovedByTheSceneIsForgotten)
{
    SceneObject& shot = pool->spawn(templ, {}, kIdentityRotation);
    pool->giveBack(shot);
    // The pool still counts this copy as idle when the scene takes it away. If the pool kept it,
    // the next spawn would hand out an object that no longer exists.
    world.scene.remove(shot);
    world.frame();
    EXPECT_EQ(pool->idleCount(templ), 0u);
    SceneObject& fresh = pool->spawn(templ, {}, kIdentityRotation);
    EXPECT_TRUE(fresh.activeInHierarchy());
    // The template and the fresh copy; the removed one is no longer counted.
    EXPECT_EQ(world.scene.objectCount(), 2u);
}

struct TimedRemovalCase {
    float seconds;
    float timeScale;
    int framesStillThere;  // frames after which the object must still exist
};

class SceneTimedRemoval : public ::testing::TestWithParam<TimedRemovalCase> {};

TEST_P(SceneTimedRemoval, ObjectGoesAfterThatMuchGameTime)
{
    const TimedRemovalCase& c = GetParam();
    TestWorld world;
    SceneObject& doomed = world.scene.createObject("Doomed");
    doomed.setActive(false);  // hidden objects still go: the removal is not one of their hooks
    Ref<SceneObject> ref = doomed.ref();
    world.scene.clock().setTimeScale(c.timeScale);
    world.scene.removeAfter(doomed, c.seconds);
    // In the row with zero frames nothing runs here, so even a delay of 0 seconds must leave the
    // object in place until the next frame.
    world.frames(c.framesStillThere);
    EXPECT_TRUE(ref);
    world.frame();
    EXPECT_TRUE(ref.empty());
}

// The rows fit frames of 0.02 seconds: 0.5 seconds is 25 frames, so the object is still there
// after 24 and gone after one more. At half time scale each frame brings 0.01 seconds of game
// time, so it takes 50 frames.
INSTANTIATE_TEST_SUITE_P(Table, SceneTimedRemoval,
                         ::testing::Values(TimedRemovalCase{0.5f, 1.0f, 24}, TimedRemovalCase{0.5f, 0.5f, 49},
                                           TimedRemovalCase{0.0f, 1.0f, 0}, TimedRemovalCase{2.0f, 1.0f, 99}));

} // namespace
} // namespace torvel::test
