/*
 * Builds a fixed table of challenges at start and judges it each time the list is shown.
 * ShowChallenge clears the old entries, and AddEntry then runs each challenge through CheckClear,
 * stores and traces the verdict, and fills a copy of the template. CheckClear asks the preference
 * store first and only then the conditions, whose values come from MoneyManager and
 * ChallengeRecordManager. Judging happens only when the list is built, so a goal reached in play
 * is recorded at the next opening.
 */
#include "game/progress/ChallengeManager.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/progress/ChallengeRecordManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiTemplateList.h"
#include "platform/ui/UiText.h"

namespace torvel {
namespace {

using Condition = ChallengeConditon;
using Type = Condition::Type;
using Doing = Condition::DoingKind;
using ChallengeKoType = ChallengeRecordManager::koCountType;
using ChallengeHowKo = ChallengeRecordManager::howKoType;

const auto registeredChallengeManager = ComponentType<ChallengeManager>("ChallengeManager")
                                            .field("panel", &ChallengeManager::panel)
                                            .field("list", &ChallengeManager::list)
                                            .field("listItemPrefab", &ChallengeManager::listItemPrefab)
                                            .operation("ShowChallenge", &ChallengeManager::ShowChallenge)
                                            .operation("HideChallengeList", &ChallengeManager::HideChallengeList);

const Vec4 challengeClearColor{0.0f, 1.0f, 0.0f, 1.0f};
const Vec4 challengeNotClearColor{0.5f, 0.5f, 0.5f, 1.0f};

// These three helpers fill the fields their type does not use with placeholders. StudentNormal in
// a money condition means nothing, because challengeConditionHolds reads only the fields that
// belong to the type.
Condition koCount(Identify who, int needValue) { return {Type::KoCount, who, needValue, Doing::GoToSchool}; }
Condition money(int needValue) { return {Type::Money, Identify::StudentNormal, needValue, Doing::GoToSchool}; }
Condition doing(Doing kind, int needValue = 0) { return {Type::Doing, Identify::StudentNormal, needValue, kind}; }

std::int32_t challengeMoney()
{
    const MoneyManager* keeper = MoneyManager::instance();
    // Without a MoneyManager the amount counts as 0, so the 1000 and 5000 challenges stay open
    // rather than failing.
    return keeper ? keeper->GetMoney() : 0;
}

std::int32_t challengeKoCount(Identify who)
{
    const ChallengeRecordManager* records = ChallengeRecordManager::instance();
    if (!records)
        return 0;
    // The three student identities share one counter, so a condition on any of them counts
    // knock-outs of all students together. An identity with no counter of its own reads as 0.
    switch (who) {
    case Identify::StudentNormal:
    case Identify::StudentEvil:
    case Identify::StudentPunk: return records->GetKoCount(ChallengeKoType::Student);
    case Identify::Zombie: return records->GetKoCount(ChallengeKoType::Zombie);
    case Identify::Goblin: return records->GetKoCount(ChallengeKoType::Goblin);
    case Identify::Mutant: return records->GetKoCount(ChallengeKoType::Mutant);
    case Identify::Ginji: return records->GetKoCount(ChallengeKoType::Ginji);
    case Identify::Genzo: return records->GetKoCount(ChallengeKoType::Genzo);
    case Identify::Anyone: return records->GetKoCount(ChallengeKoType::Anyone);
    default: return 0;
    }
}

bool challengeDeedDone(const Condition& condition)
{
    const ChallengeRecordManager* records = ChallengeRecordManager::instance();
    // The first three deeds are yes-or-no flags and ignore needValue; the two knock-out deeds
    // compare a vehicle's count with it. With no record manager the flags are false and the counts
    // 0.
    switch (condition.doingKind) {
    case Doing::GoToSchool: return records && records->IsDoneGoToSchool();
    case Doing::GetInCar: return records && records->IsDoneGetInCar();
    case Doing::GetInTrain: return records && records->IsDoneGetInTrain();
    case Doing::KnockOutByCar: return (records ? records->GetKoCountPerKind(ChallengeHowKo::Car) : 0) >= condition.needValue;
    case Doing::KnockOutByTrain:
        return (records ? records->GetKoCountPerKind(ChallengeHowKo::Train) : 0) >= condition.needValue;
    default: return true;
    }
}

bool challengeConditionHolds(const Condition& condition)
{
    switch (condition.type) {
    case Type::Money: return challengeMoney() >= condition.needValue;
    case Type::KoCount: return challengeKoCount(condition.identify) >= condition.needValue;
    case Type::Doing: return challengeDeedDone(condition);
    // An unknown type counts as fulfilled, so it does not block a challenge whose other conditions
    // hold.
    default: return true;
    }
}

void setChallengeText(SceneObject& entry, const char* child, const std::string& value, const Vec4& color)
{
    // An entry without that child, or a child without a UiText, is left as it is, so a template
    // may omit either text.
    SceneObject* holder = entry.find(child);
    if (UiText* text = holder ? holder->getComponent<UiText>() : nullptr) {
        text->setText(value);
        text->setColor(color);
    }
}

} // namespace

void ChallengeManager::started()
{
    // Runs once: InitChallnge appends to m_challenges without emptying it, so a second call would
    // list each challenge twice.
    InitChallnge();
    HideChallengeList();
}

void ChallengeManager::InitChallnge()
{
    // The number is part of the stored key, so renumbering would hand one challenge's saved
    // verdict to another. A new challenge needs a number not used before.
    CreateChallnge(1, "5人倒せ！", "Beat five a people!", {koCount(Identify::Anyone, 5)});
    CreateChallnge(2, "1000YENを獲得せよ！", "Gain the 1000YEN!", {money(1000)});
    CreateChallnge(3, "[番格ぎんじ]を倒せ！", "Beat the Ginji!", {koCount(Identify::Ginji, 1)});
    CreateChallnge(4, "[番格ゲンゾー]を倒せ！", "Beat the Genzo!", {koCount(Identify::Genzo, 1)});
    CreateChallnge(5, "クルマに乗れ！", "Get in a Car!", {doing(Doing::GetInCar)});
    CreateChallnge(6, "電車に乗れ！", "Get in a Train!", {doing(Doing::GetInTrain)});
    // Counts the car's own counter, which is separate from the Anyone counter of challenge 1.
    CreateChallnge(7, "クルマで5人倒せ！", "Beat five a people by Car!", {doing(Doing::KnockOutByCar, 5)});
    CreateChallnge(8, "5000YENを獲得せよ！", "Gain the 5000YEN!", {money(5000)});
}

void ChallengeManager::CreateChallnge(int id, std::string nameJp, std::string nameEn,
                                      std::vector<ChallengeConditon> conds)
{
    // The status read here is a snapshot from start-up. SaveStatus does not update it and
    // CheckClear does not read it; the store holds the current verdict.
    m_challenges.push_back(Challenge{id, std::move(nameJp), std::move(nameEn), std::move(conds), GetStatus(id)});
}

void ChallengeManager::SaveStatus(int id, Challenge::Status status)
{
    PlayerPrefs::SetInt(CHALLENGE_STATUS + std::to_string(id), static_cast<std::int32_t>(status));
}

Challenge::Status ChallengeManager::GetStatus(int id)
{
    // Only a stored 1 means Clear; a missing entry or another number reads as NotClear.
    return PlayerPrefs::GetInt(CHALLENGE_STATUS + std::to_string(id)) == 1 ? Challenge::Status::Clear
                                                                          : Challenge::Status::NotClear;
}

bool ChallengeManager::CheckClear(const Challenge& challenge) const
{
    // Keeps a cleared challenge cleared when its condition no longer holds: with 1000 reached and
    // judged once, spending down to 200 changes nothing.
    if (GetStatus(challenge.challengeId) == Challenge::Status::Clear)
        return true;
    // All conditions must hold, and the first that fails ends the check. An empty list would count
    // as cleared.
    for (const ChallengeConditon& condition : challenge.conditons)
        if (!challengeConditionHolds(condition))
            return false;
    return true;
}

void ChallengeManager::ShowChallenge()
{
    // The entries are rebuilt before the panel is switched on, so it opens with fresh verdicts.
    SetChallengeList();
    if (SceneObject* shown = panel.get())
        shown->setActive(true);
}

void ChallengeManager::HideChallengeList()
{
    if (SceneObject* shown = panel.get())
        shown->setActive(false);
}

void ChallengeManager::SetChallengeList()
{
    // Without this, each opening would add another full set of entries below the old ones.
    InitSetChallengeList();
    for (const Challenge& challenge : m_challenges)
        AddEntry(challenge);
}

void ChallengeManager::InitSetChallengeList()
{
    if (SceneObject* parent = list.get())
        UiTemplateList::removeChildren(*parent, listItemPrefab.get());
}

void ChallengeManager::AddEntry(const Challenge& challenge)
{
    // Judging, saving and tracing come before the check for list and template, so verdicts are
    // recorded even when no entry can be drawn. The event is written at each opening, not only
    // when a verdict changes.
    const bool cleared = CheckClear(challenge);
    SaveStatus(challenge.challengeId, cleared ? Challenge::Status::Clear : Challenge::Status::NotClear);
    GameplayTrace::event(scene(), GameplayEvents::kChallengeJudged)
        .integer("id", challenge.challengeId)
        .flag("clear", cleared);
    SceneObject* parent = list.get();
    const SceneObject* entryTemplate = listItemPrefab.get();
    if (!parent || !entryTemplate)
        return;
    SceneObject& entry = UiTemplateList::copyUnder(*entryTemplate, *parent);
    const Vec4& color = cleared ? challengeClearColor : challengeNotClearColor;
    // Only the challenge's own text follows the language; the status word is the same in both.
    setChallengeText(entry, "Content", MyCommon::IsJapanese() ? challenge.challengeJpn : challenge.challengeEng,
                     color);
    setChallengeText(entry, "Status", cleared ? kClearText : kNotClearText, color);
}

} // namespace torvel
