#pragma once
// A townsperson's voice, on its root object: picks the line for an occasion
// (greeting, reply, anger, dying) by the person's personality, gender and the
// system language, and shows it for 2.5 seconds in the person's speech panel
// under "[ name ]". Monsters say nothing. Every line starts its own delayed
// hide, so a quick second line goes when the first one's time is up. Called by
// PersonIndividualManager (Greeting, Reply, Angry, Dying). A line shown is a
// "talk" event of the gameplay trace. Uses started.
#include "game/people/TalkingLines.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace torvel {

class PersonIndividualManager;
class SceneObject;
class UiText;

class TalkingManager final : public Component {
public:
    static constexpr float kLineSeconds = 2.5f;

    // Designer fields. canTalking is rewritten every frame by the identity while
    // the person follows someone.
    bool canTalking = true;
    Ref<SceneObject> panelTalking;
    Ref<UiText> textTalkerName;
    Ref<UiText> textTalkingContent;
    std::vector<std::string> messagesJpn;  // greetings of DmAI persons
    std::vector<std::string> messagesEng;
    Ref<PersonIndividualManager> m_myPiMgr;  // the root's when unset

    void Greeting();
    void Reply();
    void Angry();
    void Dying();

    // The line this person would say now; empty when it says nothing.
    std::string LineFor(TalkOccasion occasion) const;

protected:
    void started() override;

private:
    void Show(TalkOccasion occasion);
    std::string DmAIGreeting() const;
    void ReportMissingPanel() const;
    void ClearPanel();
    void TraceShownLine(const std::string& line);

    Ref<SceneObject> m_rootSelf;
};

} // namespace torvel
