#pragma once
// The eight challenges and their panel. The list is built once in started;
// each time the panel is opened every challenge is judged on the records
// (money, knock-out counts, deeds), the verdict is stored under
// "ChallengeStatus_<id>" and one entry per challenge is made from the
// template: its text in the player's language and "Clear" in green or
// "Not Clear" in grey. A verdict once "Clear" in the store stays so. Each
// verdict is a "challengeJudged" event of the gameplay trace. The panel's
// open and close buttons are bound to ShowChallenge and HideChallengeList.
// Uses started.
#include "game/progress/Challenge.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class ChallengeManager final : public Component {
public:
    static constexpr const char* CHALLENGE_STATUS = "ChallengeStatus_";
    static constexpr const char* kClearText = "Clear";
    static constexpr const char* kNotClearText = "Not Clear";

    Ref<SceneObject> panel;
    Ref<SceneObject> list;
    Ref<SceneObject> listItemPrefab;

    void InitChallnge();
    void CreateChallnge(int id, std::string nameJp, std::string nameEn, std::vector<ChallengeConditon> conds);
    static void SaveStatus(int id, Challenge::Status status);
    static Challenge::Status GetStatus(int id);
    bool CheckClear(const Challenge& challenge) const;
    void ShowChallenge();
    void HideChallengeList();
    void SetChallengeList();
    void InitSetChallengeList();

    const std::vector<Challenge>& challenges() const { return m_challenges; }

protected:
    void started() override;

private:
    void AddEntry(const Challenge& challenge);

    std::vector<Challenge> m_challenges;
};

} // namespace torvel
