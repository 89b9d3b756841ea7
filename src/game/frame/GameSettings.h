#pragma once
// What the game asks of the application: load the game scene behind the
// loading screen (its bar follows the background load, then the new scene
// replaces this one), an interstitial advert before a reload, a rewarded
// advert on request from the costume code, quitting and two screen
// resolutions. The advert service is set up in started with the identifier and
// test flag of the flow settings (data/settings/flow.json). The game-over
// panel's buttons ("reloadBtn", "reloadAdsBtn", "quitBtn") are touch buttons
// read here, so an input script presses them as any other; they act only while
// that panel is shown. The operations are also offered to bound widgets.
// Starting a load and showing an advert are "sceneLoadStarted",
// "sceneReload" and "advertShown" events of the gameplay trace. Uses started,
// tick.
#include "platform/core/Ref.h"
#include "platform/routine/TimedRoutine.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class AdService;
class UiSlider;

class GameSettings final : public Component {
public:
    static constexpr const char* kMainScene = "main";
    static constexpr const char* kRewardPlacement = "rewardedVideo";
    static constexpr float kLoadingPause = 1.0f;  // seconds of the loading screen before the load begins

    Ref<SceneObject> m_loadingPanel;
    Ref<UiSlider> m_loadingBar;
    Ref<SceneObject> m_gameOverPanel;  // the buttons act only while it is shown
    std::string androidGameId;         // empty: the flow settings' value
    std::string iosGameId;
    bool enableTestMode = true;

    void ShowRewardAd();
    void GoToMainWithAds();
    void Reload();
    void GameQuit();
    void SetResolutionMid();
    void SetResolutionHigh();
    void StartLoading(const std::string& sceneName);

protected:
    void started() override;
    void tick() override;

private:
    TimedRoutine Loading(std::string sceneName);
    void SetBar(float value);
    void ShowAdvert(const char* placement);
    static AdService* Adverts();
};

} // namespace torvel
