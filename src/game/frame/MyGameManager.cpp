/*
 * Hides the game-over panel at start, then on request records the event, sets the text for the
 * system language and shows the panel.
 */
#include "game/frame/MyGameManager.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {
const auto registeredMyGameManager = ComponentType<MyGameManager>("MyGameManager")
                            .field("m_panelGameOver", &MyGameManager::m_panelGameOver)
                            .field("m_textGameOver", &MyGameManager::m_textGameOver)
                            .operation("ShowGameOver", &MyGameManager::ShowGameOver);
}

void MyGameManager::started()
{
    // An unset reference is reported here once; the code below and ShowGameOver then simply skip
    // it.
    reportUnset({{bool(m_panelGameOver), "m_panelGameOver"}, {bool(m_textGameOver), "m_textGameOver"}});
    if (SceneObject* panel = m_panelGameOver.get())
        panel->setActive(false);
}

void MyGameManager::ShowGameOver()
{
    // Recorded before the references are looked at, so the trace has the event even when the panel
    // or text is missing.
    GameplayTrace::event(scene(), GameplayEvents::kGameOver);
    if (UiText* text = m_textGameOver.get())
        text->setText(MyCommon::IsJapanese() ? kGameOverTextJapanese : kGameOverText);
    if (SceneObject* panel = m_panelGameOver.get())
        panel->setActive(true);
}

} // namespace torvel
