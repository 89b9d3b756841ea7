#include "game/transport/TrainRoster.h"

#include "game/transport/TrainManager.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

// Riders take their trains from the roster instead of walking the scene, so
// the roster must answer exactly as the walk does, whatever the hierarchy
// has been through: trains made out of hierarchy order, nested, hidden,
// shown again, moved under another parent and removed.
class TrainRosterTest : public ::testing::Test {
protected:
    TrainManager& trainOn(SceneObject& object) { return object.addComponent<TrainManager>(); }

    void expectSameAsWalk(const char* after)
    {
        const TrainRoster* roster = scene.service<TrainRoster>();
        ASSERT_NE(roster, nullptr) << after;
        EXPECT_EQ(roster->activeTrains(), scene.findObjectsOfType<TrainManager>()) << after;
    }

    Scene scene{"train-roster"};
};

TEST_F(TrainRosterTest, AnswersAsAWalkOfTheActiveHierarchy)
{
    SceneObject& first = scene.createObject("First");
    SceneObject& second = scene.createObject("Second");
    SceneObject& deep = scene.createObject("Deep", &scene.createObject("Middle", &first));
    SceneObject& hidden = scene.createObject("Hidden", &second);
    hidden.setActive(false);

    trainOn(second);
    trainOn(deep);
    trainOn(hidden);
    trainOn(first);
    trainOn(first);  // two on one object keep their order on it
    expectSameAsWalk("made out of hierarchy order");
    EXPECT_EQ(scene.service<TrainRoster>()->activeTrains().size(), 4u);

    hidden.setActive(true);
    expectSameAsWalk("hidden one shown");
    deep.transform().setParent(&hidden);
    expectSameAsWalk("moved under another parent");
    first.setActive(false);
    expectSameAsWalk("a root hidden");
    deep.transform().setParent(nullptr);
    expectSameAsWalk("moved up to a root");

    scene.remove(second);
    scene.applyRemovals();
    expectSameAsWalk("a root removed with its trains");
    first.setActive(true);
    expectSameAsWalk("all shown again");
    EXPECT_EQ(scene.service<TrainRoster>()->activeTrains().size(), 3u);
}

TEST_F(TrainRosterTest, TrainOnAnObjectNeverShownJoinsWhenShown)
{
    SceneObject& depot = scene.createObject("Depot");
    depot.setActive(false);
    trainOn(depot);
    EXPECT_EQ(scene.service<TrainRoster>(), nullptr);  // never created, so never listed
    depot.setActive(true);
    expectSameAsWalk("shown");
    EXPECT_EQ(scene.service<TrainRoster>()->activeTrains().size(), 1u);
}

} // namespace
} // namespace torvel::test
