/*
 * Moves the game from one scene to the next, with adverts and application requests beside it. At
 * start the flow settings overwrite the identifier and test flag fields, and only then is the
 * advert service initialised from them. Game-over buttons and bound operations lead to the same
 * methods, and a reload ends in StartLoading, which runs Loading as a routine over many frames.
 * The advert service, loading panel and bar may each be absent, and loading goes on without them.
 */
#include "game/frame/GameSettings.h"

#include "game/frame/FlowSettings.h"
#include "game/frame/GameplayEvents.h"
#include "platform/app/AdService.h"
#include "platform/core/AppContext.h"
#include "platform/input/TouchControlNames.h"
#include "platform/input/TouchControls.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiSlider.h"

namespace torvel {
namespace {
const auto registeredGameSettings = ComponentType<GameSettings>("GameSettings")
                                        .field("m_loadingPanel", &GameSettings::m_loadingPanel)
                                        .field("m_loadingBar", &GameSettings::m_loadingBar)
                                        .field("m_gameOverPanel", &GameSettings::m_gameOverPanel)
                                        .operation("ShowRewardAd", &GameSettings::ShowRewardAd)
                                        .operation("GoToMainWithAds", &GameSettings::GoToMainWithAds)
                                        .operation("Reload", &GameSettings::Reload)
                                        .operation("GameQuit", &GameSettings::GameQuit)
                                        .operation("SetResolutionMid", &GameSettings::SetResolutionMid)
                                        .operation("SetResolutionHigh", &GameSettings::SetResolutionHigh);
}

void GameSettings::started()
{
    if (SceneObject* panel = m_loadingPanel.get())
        panel->setActive(false);
    const FlowSettings settings = FlowSettings::load();
    androidGameId = settings.androidGameId;
    iosGameId = settings.iosGameId;
    enableTestMode = settings.enableTestMode;
    if (AdService* adverts = Adverts())
        adverts->initialize(androidGameId, enableTestMode);
}

void GameSettings::tick()
{
    const SceneObject* gameOver = m_gameOverPanel.get();
    if (!gameOver || !gameOver->activeInHierarchy())
        return;
    // One button acts per frame, in this order, so a reload wins when two go down together.
    if (TouchControls::GetButtonDown(touch::kReloadBtn))
        Reload();
    else if (TouchControls::GetButtonDown(touch::kReloadAdsBtn))
        GoToMainWithAds();
    else if (TouchControls::GetButtonDown(touch::kQuitBtn))
        GameQuit();
}

void GameSettings::ShowRewardAd()
{
    AdService* adverts = Adverts();
    if (adverts && adverts->isReady())
        ShowAdvert(kRewardPlacement);
}

void GameSettings::GoToMainWithAds()
{
    AdService* adverts = Adverts();
    if (adverts && adverts->isReady())
        ShowAdvert(nullptr);
    // Runs in either case, so an advert that is not ready does not keep the player on the
    // game-over panel.
    Reload();
}

void GameSettings::Reload()
{
    // Recorded at the request; Loading writes sceneLoadStarted only after its pause.
    GameplayTrace::event(scene(), GameplayEvents::kSceneReload).text("scene", kMainScene);
    StartLoading(kMainScene);
}

void GameSettings::GameQuit() { AppContext::current().requestQuit(); }

void GameSettings::SetResolutionMid() { AppContext::current().requestResolution({960, 540, true}); }

void GameSettings::SetResolutionHigh() { AppContext::current().requestResolution({1920, 1080, true}); }

void GameSettings::StartLoading(const std::string& sceneName) { startRoutine(Loading(sceneName)); }

// The name is taken by value because the routine outlives the StartLoading call; a reference could
// dangle after the first wait.
TimedRoutine GameSettings::Loading(std::string sceneName)
{
    if (SceneObject* panel = m_loadingPanel.get())
        panel->setActive(true);
    co_await waitSeconds(kLoadingPause);
    GameplayTrace::event(scene(), GameplayEvents::kSceneLoadStarted).text("scene", sceneName);
    const std::shared_ptr<SceneLoadOperation> load = AppContext::current().loadSceneAsync(sceneName);
    // Holds the new scene back until the bar is full. The first loop therefore waits for
    // kReadyProgress, and isDone is awaited only once activation is allowed.
    load->allowSceneActivation = false;
    while (load->progress < SceneLoadOperation::kReadyProgress) {
        SetBar(load->progress);
        co_await nextFrame();
    }
    // The loop ends without showing the last progress, so a bar last set to 0.5 would stay there
    // without this call.
    SetBar(1.0f);
    load->allowSceneActivation = true;
    while (!load->isDone)
        co_await nextFrame();
}

void GameSettings::SetBar(float value)
{
    if (UiSlider* bar = m_loadingBar.get())
        bar->setValue(value);
}

// No placement: the default one, an interstitial.
void GameSettings::ShowAdvert(const char* placement)
{
    // Used without a null test: both callers have already checked that the service exists and is
    // ready.
    AdService* adverts = Adverts();
    if (placement)
        adverts->show(placement);
    else
        adverts->show();
    GameplayTrace::event(scene(), GameplayEvents::kAdvertShown).text("placement", placement ? placement : "default");
}

AdService* GameSettings::Adverts() { return AppContext::current().adverts.get(); }

} // namespace torvel
