/*
 * Turns an occasion into a line on the person's speech panel. The four public calls all go through
 * Show, which asks LineFor for the text, fills the labels and schedules the hide. LineFor takes
 * the text from TalkingLines, except for a DmAI greeting, which is drawn from the scene's own
 * lists. started has to run first, since it finds the person whose personality, gender and name
 * the rest reads.
 */
#include "game/people/TalkingManager.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/people/PersonIndividualManager.h"
#include "platform/core/Random.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {

const auto registeredTalkingManager = ComponentType<TalkingManager>("TalkingManager")
                            .field("canTalking", &TalkingManager::canTalking)
                            .field("panelTalking", &TalkingManager::panelTalking)
                            .field("textTalkerName", &TalkingManager::textTalkerName)
                            .field("textTalkingContent", &TalkingManager::textTalkingContent)
                            .field("messagesJpn", &TalkingManager::messagesJpn)
                            .field("messagesEng", &TalkingManager::messagesEng)
                            .field("m_myPiMgr", &TalkingManager::m_myPiMgr)
                            .operation("Greeting", &TalkingManager::Greeting)
                            .operation("Reply", &TalkingManager::Reply)
                            .operation("Angry", &TalkingManager::Angry)
                            .operation("Dying", &TalkingManager::Dying);

void clearText(const Ref<UiText>& text)
{
    if (text)
        text->setText("");
}

} // namespace

void TalkingManager::started()
{
    SceneObject* root = object().root();
    m_rootSelf = root->ref();
    // A person wired in the scene wins; the root is searched only when the field is empty.
    if (!m_myPiMgr)
        if (auto* person = root->getComponent<PersonIndividualManager>())
            m_myPiMgr = person->ref<PersonIndividualManager>();
    // Runs after the search above, so a person found on the root is not reported as missing.
    ReportMissingPanel();
    ClearPanel();
}

void TalkingManager::Greeting() { Show(TalkOccasion::Greeting); }

void TalkingManager::Reply() { Show(TalkOccasion::Reply); }

void TalkingManager::Angry() { Show(TalkOccasion::Angry); }

void TalkingManager::Dying() { Show(TalkOccasion::Dying); }

std::string TalkingManager::LineFor(TalkOccasion occasion) const
{
    // Without a person the line is empty, and Show relies on this: it reads through m_myPiMgr only
    // after it has seen a line that is not empty.
    if (!m_myPiMgr)
        return {};
    const PersonIndividualManager& person = *m_myPiMgr;
    if (occasion == TalkOccasion::Greeting && person.personality == Personality::DmAI)
        return DmAIGreeting();
    return std::string(TalkingLines::Line(occasion, person.personality, person.gender, MyCommon::IsJapanese()));
}

void TalkingManager::Show(TalkOccasion occasion)
{
    // Asked for once and kept, because a DmAI greeting is drawn at random: a second call could
    // give another text, and the label and the trace would differ.
    const std::string line = LineFor(occasion);
    // The empty test must stay first, as it also rules out a missing person before identify is
    // read. Returning here leaves an earlier line on show until its own hide runs.
    if (line.empty() || TalkingLines::IsSilent(m_myPiMgr->identify))
        return;
    if (panelTalking)
        panelTalking->setActive(true);
    if (textTalkerName)
        textTalkerName->setText("[ " + m_myPiMgr->GetName() + " ]");
    if (textTalkingContent) {
        textTalkingContent->setText(line);
        TraceShownLine(line);
    }
    // Not tied to this object: the panel still closes if the person is hidden.
    DelayedCall::after(scene(), kLineSeconds,
                       [panel = panelTalking, name = textTalkerName, content = textTalkingContent] {
                           if (panel)
                               panel->setActive(false);
                           clearText(name);
                           clearText(content);
                       });
}

// Only a line that reaches a label is traced: one without is never seen.
void TalkingManager::TraceShownLine(const std::string& line)
{
    GameplayTrace::event(scene(), GameplayEvents::kTalk)
        .object(GameplayEvents::kWho, object().root())
        .text("text", line)
        .text("language", MyCommon::IsJapanese() ? "ja" : "en");
}

std::string TalkingManager::DmAIGreeting() const
{
    const auto& lines = MyCommon::IsJapanese() ? messagesJpn : messagesEng;
    // An empty list is a scene fault; the person then greets with nothing.
    if (lines.empty())
        return {};
    // Needs the empty test above: with no lines the upper bound would be -1. With three lines the
    // bounds are 0 and 2.
    return lines[static_cast<std::size_t>(Random::range(0, static_cast<int>(lines.size()) - 1))];
}

// Monsters never speak, so their panels are not asked for.
void TalkingManager::ReportMissingPanel() const
{
    // Tested before the monster check, which reads identify through this reference.
    if (!m_myPiMgr) {
        reportUnresolved("PersonIndividualManager on its root");
        return;
    }
    if (TalkingLines::IsSilent(m_myPiMgr->identify))
        return;
    reportUnset({{bool(panelTalking), "panelTalking"},
                 {bool(textTalkerName), "textTalkerName"},
                 {bool(textTalkingContent), "textTalkingContent"}});
}

void TalkingManager::ClearPanel()
{
    if (panelTalking)
        panelTalking->setActive(false);
    clearText(textTalkerName);
    clearText(textTalkingContent);
}

} // namespace torvel
