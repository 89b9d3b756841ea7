#pragma once
// The game-over screen: hidden when the scene starts, shown with "Game Over"
// (in Japanese under a Japanese language) when the player dies (after the music has switched), and never hidden again;
// showing it is the "gameOver" event of the gameplay trace. A scene singleton.
// Uses created, started.
#include "platform/core/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace torvel {

class UiText;

class MyGameManager final : public SceneSingleton<MyGameManager> {
public:
    static constexpr const char* kGameOverText = "Game Over";
    static constexpr const char* kGameOverTextJapanese = "ゲームオーバー";

    Ref<SceneObject> m_panelGameOver;
    Ref<UiText> m_textGameOver;

    void ShowGameOver();

protected:
    void started() override;
};

} // namespace torvel
