// The town's HUD as it ships, in both languages: the status panel names and
// shows the player's health, money and knock-outs, the buttons and the
// game-over text follow the language, and a knock-out brings a notice of the
// money paid and the record saved while the figures move on.
#include "game/combat/DamageMessage.h"
#include "game/frame/MyCommon.h"
#include "game/frame/MyGameManager.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Language.h"
#include "platform/physics/RigidBody.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/scene/ObjectPool.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/UiText.h"
#include "support/FrameSteps.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

using test::kTownFrame;

// Runs the same HUD cases once per language, with the expected words taken from one table row.
// SetUp installs a preference store in a temporary directory and sets the language, both before
// the scene loads, and TearDown undoes this after the scene is gone. The cases read texts by their
// path under the HUD canvas, and knockOutAStudent causes the one event that moves the figures. The
// expected sums and counts hold only for a player with no saved record.
struct HudLanguageCase {
    SystemLanguage language;
    const char* health;
    const char* money;
    const char* knockOuts;
    const char* punchButton;
    const char* gameOver;
    const char* knockOutNotice;
};

const HudLanguageCase kHudLanguageCases[] = {
    {SystemLanguage::English, "Health", "Money", "Knock-outs", "Punch", "Game Over",
     "+10 YEN\nSaved: Knock-outs 1, Students 1"},
    {SystemLanguage::Japanese, "体力", "所持金", "KO数", "パンチ", "ゲームオーバー",
     "+10 YEN\n記録を保存：KO数 1、生徒 1"},
};

class TownHud : public ::testing::TestWithParam<HudLanguageCase> {
protected:
    void SetUp() override
    {
        // install hands back the store that was active, which is kept so that TearDown can restore
        // it. The new store lies in this test's own directory, so money and knock-outs start at
        // zero.
        m_previousStore = PlayerPrefs::install(std::make_shared<PreferenceStore>(m_storeDir.file()));
        Language::set(GetParam().language);
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        m_scene = SceneLoader(DataPaths::root()).loadScene("main");
        m_scene->runFrame(kTownFrame);
    }
    void TearDown() override
    {
        // The scene goes first, so whatever it still does while closing meets the test's store and
        // language and not the restored ones.
        m_scene.reset();
        Language::resetToEnvironment();
        PlayerPrefs::install(m_previousStore);
    }

    std::string hudText(const std::string& path) const
    {
        const SceneObject* line = m_scene->findPath("_HudCanvas/" + path);
        const UiText* text = line ? line->getComponent<UiText>() : nullptr;
        // Reads shownText, the text as displayed, since the words depend on the language. A
        // missing label gives a marker, never an empty string, so a check for "" also proves that
        // the label exists.
        return text ? text->shownText() : "<no text " + path + ">";
    }

    // A student from the town's templates knocked out beside the player.
    void knockOutAStudent()
    {
        SceneObject* model = m_scene->findPath("PersonTemplates/TemplateStudentNormal");
        // A fatal assertion in a helper leaves only the helper; the calling test goes on and fails
        // at its own checks.
        ASSERT_NE(model, nullptr);
        const Vec3 player = m_scene->findPath("Player/Body")->transform().position();
        SceneObject& person = ObjectPool::of(*m_scene).spawn(*model, player + Vec3(0, 0, 10), Quat(1, 0, 0, 0));
        m_scene->runSeconds(0.3f, kTownFrame);
        person.child(0)->getComponent<RigidBody>()->movePosition(player + Vec3(0, 0, 2));
        m_scene->runSeconds(0.3f, kTownFrame);
        const Vec3 at = person.child(0)->transform().position() + Vec3(0, 1.2f, 0);
        person.sendMessage(DamageMessage::kApplyDamage,
                           DamageMessage::make(1000.0f, at, HowAttackKind::Fist, m_scene->findPath("Player")->ref()));
        // Half a second is long enough for notice and figures to appear and short enough for the
        // notice to be still on show.
        m_scene->runSeconds(0.5f, kTownFrame);
    }

    // Declared first and so destroyed last: the directory outlives the store and the scene that
    // use it.
    test::TempStoreDir m_storeDir;
    std::shared_ptr<PreferenceStore> m_previousStore;
    std::unique_ptr<Scene> m_scene;
};

TEST_P(TownHud, TheStatusButtonsAndGameOverSpeakTheLanguageOfTheGame)
{
    const HudLanguageCase& c = GetParam();
    EXPECT_EQ(hudText("PanelStatus/LabelHealth"), c.health);
    EXPECT_EQ(hudText("PanelStatus/LabelMoney"), c.money);
    EXPECT_EQ(hudText("PanelStatus/LabelKnockOuts"), c.knockOuts);
    EXPECT_EQ(hudText("PanelStatus/TextHealth"), "100");
    EXPECT_EQ(hudText("PanelStatus/TextMaxHealth"), "100");
    EXPECT_EQ(hudText("PanelStatus/TextMoney"), "0 YEN");
    EXPECT_EQ(hudText("PanelStatus/TextKnockOuts"), "0");
    const SceneObject* punch = m_scene->findPath("_HudCanvas/PanelWalk/PanelFistMelee/punchBtn");
    ASSERT_NE(punch, nullptr);
    EXPECT_EQ(punch->getComponent<TouchButton>()->shownLabel(), c.punchButton);

    // Called directly instead of bringing the player down. It comes after the status checks, which
    // want the untouched start of the game.
    MyGameManager::instance()->ShowGameOver();
    EXPECT_EQ(m_scene->findPath("_GameOverCanvas/PanelGameOver/TextGameOver")->getComponent<UiText>()->shownText(),
              c.gameOver);
}

TEST_P(TownHud, AKnockOutBringsANoticeOfTheMoneyAndTheRecordAndMovesTheFigures)
{
    EXPECT_EQ(hudText("TextNotice"), "") << "a notice before anything happened";
    knockOutAStudent();
    EXPECT_EQ(hudText("TextNotice"), GetParam().knockOutNotice);
    EXPECT_EQ(hudText("PanelStatus/TextMoney"), "10 YEN");
    EXPECT_EQ(hudText("PanelStatus/TextKnockOuts"), "1");

    // Together with the half second in knockOutAStudent, the notice has had about four seconds to
    // disappear.
    m_scene->runSeconds(3.5f, kTownFrame);
    EXPECT_EQ(hudText("TextNotice"), "") << "the notice outstays its time";
}

// The lambda gives the suffixes en and ja. Test names must be unique, so a third language in the
// table needs its own name here; it would otherwise be a second en.
INSTANTIATE_TEST_SUITE_P(Languages, TownHud, ::testing::ValuesIn(kHudLanguageCases),
                         [](const auto& info) { return info.param.language == SystemLanguage::Japanese ? "ja" : "en"; });

} // namespace
} // namespace torvel
