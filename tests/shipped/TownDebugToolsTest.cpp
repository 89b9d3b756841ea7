// The town's debug panel as it ships: a warp carries the player's body and
// ragdoll to the chosen point and the puppet stays there, the zone it lands in
// takes over the ambience, and the spawn-count buttons move the spawners'
// maximum within bounds. The warp and zone events reach the gameplay trace.
#include "game/frame/MyCommon.h"
#include "game/people/Spawner.h"
#include "game/world/DebugManager.h"
#include "platform/core/DataPaths.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "support/FrameSteps.h"
#include "support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace torvel {
namespace {

using test::kTownFrame;

// Drives the debug panel inside the loaded main scene and reads its effects on the player, the
// render settings and a spawner. The fixture loads a scene for each case, steps it once and keeps
// the DebugManager it finds there. The warp cases then call Warp and run simulated seconds before
// they read the outcome, since puppet and ambience settle over time, while the button case reads
// straight after its clicks. The trace test uses no fixture: it plays a script headless and
// compares where events stand in the text. This index picks the park among the warp points; index
// 0 serves as the way back.
constexpr int kTownDebugParkPoint = 4;

class TownDebugTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = SceneLoader(DataPaths::root()).loadScene("main");
        scene->runFrame(kTownFrame);
        SceneObject* tools = scene->findPath("DebugTools");
        // A fatal assertion in SetUp keeps the test body from running, so the cases can use debug
        // without a null check.
        ASSERT_TRUE(tools);
        debug = tools->getComponent<DebugManager>();
        ASSERT_TRUE(debug);
    }
    UiButton& button(const char* name) const
    {
        return *scene->findPath(std::string("DebugTools/_DebugCanvas/DebugPanel/") + name)->getComponent<UiButton>();
    }
    std::string countText() const
    {
        return scene->findPath("DebugTools/_DebugCanvas/DebugPanel/TextSpawnCount")->getComponent<UiText>()->text;
    }

    std::unique_ptr<Scene> scene;
    // Borrowed from the scene above, so it must not be used once the scene is gone.
    DebugManager* debug = nullptr;
};

// Height is left out, so a body standing above or below the warp point still counts as there: (3,
// 9, 4) and (0, 0, 0) are 5 apart.
float horizontalDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

TEST_F(TownDebugTools, AWarpLandsBodyAndPuppetAtThePointAndThePuppetIsActiveAgain)
{
    scene->runSeconds(1.0f, kTownFrame);  // the puppet has been following for a while
    const Vec3 point = debug->warpPoints[kTownDebugParkPoint]->transform().position();
    debug->Warp(kTownDebugParkPoint);
    scene->runSeconds(2.0f, kTownFrame);

    SceneObject* body = MyCommon::playerController.get();
    RagdollPuppet* puppet = MyCommon::GetPlayerRagdollPuppet();
    ASSERT_TRUE(body && puppet);
    EXPECT_LT(horizontalDistance(body->transform().position(), point), 1.0f);
    // Muscles are measured from the body, not from the warp point, so a single limb that stays
    // behind or flies off fails by name even when the body itself arrived.
    for (const Muscle& m : puppet->muscles())
        EXPECT_LT(glm::distance(m.object->transform().position(), body->transform().position()), 2.5f)
            << "a muscle was left behind or flung: " << m.object->name();
    EXPECT_EQ(puppet->mode, PuppetMode::Active);
}

TEST_F(TownDebugTools, ASecondWarpWhileThePuppetSettlesStillEndsActive)
{
    debug->Warp(kTownDebugParkPoint);
    // The second warp comes 0.3 s after the first, before the puppet is active again. The mode is
    // read 0.3 s after the second warp and again at 1.3 s, so a settling that ended too early or
    // never would show.
    scene->runSeconds(0.3f, kTownFrame);
    debug->Warp(0);
    scene->runSeconds(0.3f, kTownFrame);
    RagdollPuppet* puppet = MyCommon::GetPlayerRagdollPuppet();
    ASSERT_TRUE(puppet);
    EXPECT_EQ(puppet->mode, PuppetMode::Kinematic) << "between the flips of the settling";
    scene->runSeconds(1.0f, kTownFrame);
    EXPECT_EQ(puppet->mode, PuppetMode::Active);
    SceneObject* body = MyCommon::playerController.get();
    ASSERT_TRUE(body);
    EXPECT_LT(horizontalDistance(body->transform().position(), debug->warpPoints[0]->transform().position()), 1.0f);
}

TEST_F(TownDebugTools, LandingInTheParkBringsItsDuskAndLeavingTakesItAway)
{
    RenderSettings* settings = RenderSettings::find(*scene);
    Light* sun = RenderSettings::sunOf(*scene);
    ASSERT_TRUE(settings && sun);
    // Fog and sun are copied before the warp because both pointers refer to live objects whose
    // values change with the zone.
    const Vec4 townFog = settings->fogColor;
    const float townSun = sun->intensity;

    debug->Warp(kTownDebugParkPoint);
    scene->runSeconds(3.0f, kTownFrame);
    EXPECT_GT(settings->fogColor.r, settings->fogColor.b + 0.3f) << "the park's fog is warm";
    EXPECT_LT(sun->intensity, townSun - 0.2f);

    debug->Warp(0);
    scene->runSeconds(3.0f, kTownFrame);
    // The narrow tolerance asks for a finished return to the town's values, not just a move
    // towards them.
    EXPECT_NEAR(settings->fogColor.r, townFog.r, 1e-3f);
    EXPECT_NEAR(settings->fogColor.b, townFog.b, 1e-3f);
    EXPECT_NEAR(sun->intensity, townSun, 1e-3f);
}

TEST_F(TownDebugTools, SpawnCountButtonsStopAtZeroAndRaiseTheSpawnersMaximum)
{
    ASSERT_FALSE(debug->spawnConfigs.empty());
    Spawner* spawner = debug->spawnConfigs.back().spawner.get();
    ASSERT_TRUE(spawner);
    EXPECT_EQ(countText(), std::to_string(spawner->maxSpawnCount)) << "the text starts at the spawner's maximum";
    // Clicks once more than the maximum: from 3, i runs 3, 2, 1, 0, which makes four clicks, and
    // the last one tests the stop at zero. The start value is read once, so the falling maximum
    // does not shorten the loop.
    for (int i = spawner->maxSpawnCount; i >= 0; --i)
        button("DecreaseSpawnBtn").click();
    EXPECT_EQ(spawner->maxSpawnCount, 0);
    EXPECT_EQ(countText(), "0");
    // Two clicks must give exactly 2, which also shows that the surplus click at zero left no
    // hidden debt.
    button("IncreaseSpawnBtn").click();
    button("IncreaseSpawnBtn").click();
    EXPECT_EQ(spawner->maxSpawnCount, 2);
    EXPECT_EQ(countText(), "2");
}

TEST(TownDebugToolsTrace, WarpsAndZoneChangesAreTraced)
{
    test::TempStoreDir dir;
    const test::HeadlessRun run = test::playHeadless(dir, "main", "scripts/debug-warp-park.txt", 3.0, true);
    ASSERT_EQ(run.exitCode, 0);
    const std::string& trace = run.trace;
    const auto gymWarp = trace.find(R"("event":"warp","point":"Gym")");
    const auto gymIn = trace.find(R"("event":"zoneEntered","zone":"SpawnAreaGym")");
    const auto gymOut = trace.find(R"("event":"zoneLeft","zone":"SpawnAreaGym")");
    const auto parkIn = trace.find(R"("event":"zoneEntered","zone":"SpawnAreaPark")");
    // Checking the first and last event is enough for all four. A search that finds nothing gives
    // npos, the largest value, so a missing gymIn or gymOut fails the comparison in which it
    // stands on the left.
    ASSERT_NE(gymWarp, std::string::npos) << trace;
    ASSERT_NE(parkIn, std::string::npos);
    EXPECT_LT(gymWarp, gymIn);
    EXPECT_LT(gymIn, gymOut);
    EXPECT_LT(gymOut, parkIn);
}

} // namespace
} // namespace torvel
