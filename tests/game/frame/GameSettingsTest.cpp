// The scene flow's asks as the game makes them: a rewarded advert only when
// one is ready, an interstitial before a restart that does not wait for it,
// the loading bar following the background load up to its ready mark and then
// full, and the game-over buttons acting only while their panel is shown.
#include "game/frame/GameSettings.h"

#include "platform/app/LocalAdService.h"
#include "platform/core/AppContext.h"
#include "platform/input/InputService.h"
#include "platform/input/ManualInputSource.h"
#include "platform/ui/UiSlider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

// The members are declared in the order they depend on each other: the advert service reads the
// clock `now`, the context is installed before the world is built, and the world is destroyed
// before the context is uninstalled. Tests set `now` by hand, so adverts become ready without real
// waiting.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app.adverts = adverts;
        SceneObject& loading = world.scene.createObject("PanelLoading");
        bar = &world.scene.createObject("LoadingBar", &loading).addComponent<UiSlider>();
        gameOver = &world.scene.createObject("PanelGameOver");
        gameOver->setActive(false);
        // The panels and the bar are wired before the first frame runs, so the component finds
        // them when it starts. The game-over panel begins hidden, which the button test relies on.
        settings = &world.scene.createObject("Settings").addComponent<GameSettings>();
        settings->m_loadingPanel = loading.ref();
        settings->m_loadingBar = bar->ref<UiSlider>();
        settings->m_gameOverPanel = gameOver->ref();
        world.frame();
    }

    double now = 0.0;
    std::shared_ptr<LocalAdService> adverts =
        std::make_shared<LocalAdService>(AdSettings{3.0, 5.0}, false, [this] { return now; });
    AppContext app;
    AppContext::Installed installed{app};
    test::TestWorld world;
    UiSlider* bar = nullptr;
    SceneObject* gameOver = nullptr;
    GameSettings* settings = nullptr;
};

TEST_F(GameSettingsTest, TheRewardedAdvertShowsOnlyWhenReady)
{
    EXPECT_FALSE(settings->m_loadingPanel->activeSelf()) << "hidden until a load begins";
    // The service was built with test mode off, so finding it on shows that the component
    // configured it.
    EXPECT_TRUE(adverts->testMode()) << "set up from the flow settings";
    settings->ShowRewardAd();
    EXPECT_EQ(adverts->shownCount(), 0);
    // At 0 the advert is not ready and the ask is dropped. At 3.0 the same call shows it.
    now = 3.0;
    settings->ShowRewardAd();
    EXPECT_EQ(adverts->showing(), GameSettings::kRewardPlacement);
}

TEST_F(GameSettingsTest, RestartWithAdvertsShowsTheDefaultAndLoadsWithoutWaiting)
{
    now = 3.0;
    settings->GoToMainWithAds();
    EXPECT_EQ(adverts->showing(), LocalAdService::kDefaultPlacement);
    EXPECT_TRUE(settings->m_loadingPanel->activeSelf());
    // `now` stays at 3.0 during these frames, so the advert cannot end and the load has to begin
    // while it is showing.
    world.frames(60);
    ASSERT_TRUE(app.pendingLoad()) << "the load began after the loading screen's second";
    EXPECT_EQ(app.pendingLoad()->sceneName, "main");
    EXPECT_TRUE(adverts->showing()) << "while the advert is still up";
}

TEST_F(GameSettingsTest, TheBarFollowsTheLoadToItsReadyMarkThenFillsAndAllowsTheScene)
{
    settings->Reload();
    world.frames(60);
    const std::shared_ptr<SceneLoadOperation> load = app.pendingLoad();
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->allowSceneActivation) << "held back until the bar is full";
    // Below the ready mark the bar shows the progress itself. At the mark it jumps to 1, and only
    // then may the scene be activated.
    load->progress = 0.5f;
    world.frame();
    EXPECT_FLOAT_EQ(bar->value, 0.5f);
    load->progress = SceneLoadOperation::kReadyProgress;
    world.frame();
    EXPECT_FLOAT_EQ(bar->value, 1.0f);
    EXPECT_TRUE(load->allowSceneActivation);
}

TEST_F(GameSettingsTest, GameOverButtonsActOnlyWhileThePanelIsShown)
{
    auto buttons = world.scene.addService<InputService>().addSource(std::make_shared<test::ManualInputSource>());
    buttons->press("quitBtn");
    world.frame();
    EXPECT_FALSE(app.quitRequested());
    // The button is released for a frame, so the press after the panel appears is a new one and
    // not the earlier press still held.
    buttons->release("quitBtn");
    world.frame();

    gameOver->setActive(true);
    buttons->press("quitBtn");
    world.frame();
    EXPECT_TRUE(app.quitRequested());
}

} // namespace
} // namespace torvel
