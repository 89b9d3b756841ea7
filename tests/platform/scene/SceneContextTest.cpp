// Two scenes alive at once, as when the next scene loads while the one in front
// runs, or a scene is reloaded: each scene's hooks see that scene's singletons
// and input, the front scene keeps its own until the other runs, and nothing
// reads a scene that is gone.
#include "platform/core/AppContext.h"
#include "platform/core/FrameRate.h"
#include "platform/input/InputService.h"
#include "platform/input/TouchControls.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/input/ManualInputSource.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>

namespace torvel::test {
namespace {

// A singleton that notes, in each of its own hooks, which instance
// instance() gives at that moment.
class ProbeSingleton final : public SceneSingleton<ProbeSingleton> {
public:
    ProbeSingleton* seenInCreated = nullptr;
    ProbeSingleton* seenInTick = nullptr;
    bool jumpHeldInTick = false;

protected:
    void created() override
    {
        SceneSingleton<ProbeSingleton>::created();
        seenInCreated = instance();
    }
    void tick() override
    {
        seenInTick = instance();
        jumpHeldInTick = TouchControls::GetButton(touch::kJumpBtn);
    }
};
const auto kProbeType = ComponentType<ProbeSingleton>("ProbeSingleton");

struct ProbedScene {
    explicit ProbedScene(const char* name) : scene(std::make_unique<Scene>(name))
    {
        source = scene->addService<InputService>().addSource(std::make_shared<ManualInputSource>());
    }

    // Brought up the way a file loads: hooks held until the whole of it is built.
    ProbeSingleton& loadProbe()
    {
        scene->holdHooks();
        ProbeSingleton& added = scene->createObject("Probe").addComponent<ProbeSingleton>();
        scene->releaseHooks();
        return added;
    }

    std::unique_ptr<Scene> scene;
    std::shared_ptr<ManualInputSource> source;
};

TEST(SceneContext, ASceneLoadedBesideTheFrontOneNeverReachesIt)
{
    ProbedScene front("front");
    ProbeSingleton& frontProbe = front.loadProbe();
    front.source->press(std::string(touch::kJumpBtn));
    front.scene->runFrame(TestWorld::kStep);
    ASSERT_EQ(Scene::current(), front.scene.get());

    ProbedScene next("next");
    ProbeSingleton& nextProbe = next.loadProbe();
    EXPECT_EQ(nextProbe.seenInCreated, &nextProbe) << "the loading scene's hooks see its own singleton";
    EXPECT_EQ(Scene::current(), front.scene.get()) << "loading beside it leaves the front scene in front";
    EXPECT_EQ(ProbeSingleton::instance(), &frontProbe);

    front.scene->runFrame(TestWorld::kStep);
    EXPECT_EQ(frontProbe.seenInTick, &frontProbe);
    EXPECT_TRUE(frontProbe.jumpHeldInTick) << "the front scene reads its own input";

    // The reload: the old scene goes, the new one runs.
    front.scene.reset();
    EXPECT_EQ(Scene::current(), nullptr) << "nothing points at the scene that went";
    EXPECT_EQ(ProbeSingleton::instance(), nullptr);
    EXPECT_FALSE(TouchControls::GetButton(touch::kJumpBtn));
    next.scene->runFrame(TestWorld::kStep);
    EXPECT_EQ(nextProbe.seenInTick, &nextProbe);
    EXPECT_FALSE(nextProbe.jumpHeldInTick) << "the new scene's input starts clean";
    EXPECT_EQ(ProbeSingleton::instance(), &nextProbe);
}

TEST(SceneContext, TwoScenesRunningInTurnEachSeeTheirOwn)
{
    ProbedScene first("first");
    ProbedScene second("second");
    ProbeSingleton& a = first.loadProbe();
    ProbeSingleton& b = second.loadProbe();
    second.source->press(std::string(touch::kJumpBtn));
    first.scene->runFrame(TestWorld::kStep);
    second.scene->runFrame(TestWorld::kStep);
    first.scene->runFrame(TestWorld::kStep);
    EXPECT_EQ(a.seenInTick, &a);
    EXPECT_FALSE(a.jumpHeldInTick);
    EXPECT_EQ(b.seenInTick, &b);
    EXPECT_TRUE(b.jumpHeldInTick);
    EXPECT_EQ(ProbeSingleton::instance(), &a) << "between frames, the scene that ran last";
}

TEST(SceneContext, AnInstalledApplicationContextHoldsPreferencesAndFrameRate)
{
    AppContext app;
    app.targetFrameRate = 60;
    {
        const AppContext::Installed installed(app);
        EXPECT_EQ(FrameRate::target(), 60);
        EXPECT_EQ(PlayerPrefs::installed(), nullptr);
        FrameRate::setTarget(20);
    }
    EXPECT_EQ(app.targetFrameRate, 20) << "a scene's frame rate is the application's";
    EXPECT_EQ(FrameRate::target(), FrameRate::kDefault) << "the default context is untouched";
}

} // namespace
} // namespace torvel::test
