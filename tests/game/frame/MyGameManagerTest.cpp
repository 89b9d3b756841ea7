/*
 * Runs the game manager in a small test world: its panel has to be hidden after the first frame,
 * then come up when a message asks for it.
 */
#include "game/frame/MyGameManager.h"

#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(MyGameManager, HidesThePanelAtStartAndShowsGameOverForGood)
{
    test::TestWorld w;
    SceneObject& panel = w.scene.createObject("PanelGameOver");
    UiText& text = w.scene.createObject("TextGameOver", &panel).addComponent<UiText>();
    MyGameManager& game = w.scene.createObject("GameManager").addComponent<MyGameManager>();
    game.m_panelGameOver = panel.ref();
    game.m_textGameOver = text.ref<UiText>();
    EXPECT_EQ(MyGameManager::instance(), &game);
    w.frame();
    EXPECT_FALSE(panel.activeSelf());

    game.object().sendMessage("ShowGameOver");
    // Several frames rather than one, so a panel hidden again by a later update would be noticed.
    w.frames(5);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_EQ(text.text, "Game Over");
}

} // namespace
} // namespace torvel
