/*
 * Takes a snapshot of the money and the listed records each tick, builds a text from the
 * differences to the previous snapshot, and shows it or clears one whose time is up. The record
 * table ties everything together: its indices are used for the snapshots, the list of changes and
 * the wording. The start hook must run before the first tick, since the comparison indexes the
 * earlier snapshot, which is empty until then.
 */
#include "game/progress/HudNotice.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyCommon.h"
#include "game/progress/ChallengeRecordManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/core/Language.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"
#include "platform/ui/UiText.h"

#include <array>

namespace torvel {
namespace {

using Records = ChallengeRecordManager;
using Ko = Records::koCountType;

const auto registeredHudNotice = ComponentType<HudNotice>("HudNotice")
                            .field("m_text", &HudNotice::m_text)
                            .field("m_showSeconds", &HudNotice::m_showSeconds);

// A record the notice tells of: a count shown with its value, or a flag
// (stored as 1 once done) named alone.
struct NoticeRecord {
    std::string key;
    const char* english;
    const char* japanese;
    bool isFlag;
};

const std::vector<NoticeRecord>& noticeRecords()
{
    // Built once, on first use. Its order is also the order in which records are named in a
    // notice, so a new record may go anywhere as long as nothing stores an index.
    static const std::vector<NoticeRecord> records = {
        {Records::KeyOf(Ko::Anyone), "Knock-outs", "KO数", false},
        {Records::KeyOf(Ko::Student), "Students", "生徒", false},
        {Records::KeyOf(Ko::Zombie), "Zombies", "ゾンビ", false},
        {Records::KeyOf(Ko::Goblin), "Goblins", "ゴブリン", false},
        {Records::KeyOf(Ko::Mutant), "Mutants", "ミュータント", false},
        {Records::KeyOf(Ko::Ginji), "Ginji", "ぎんじ", false},
        {Records::KeyOf(Ko::Genzo), "Genzo", "ゲンゾー", false},
        {Records::KeyOf(Records::howKoType::Car), "By car", "クルマで", false},
        {Records::KeyOf(Records::howKoType::Train), "By train", "電車で", false},
        {Records::KeyOf(Records::GetInKind::Car), "Got in a car", "クルマに乗った", true},
        {Records::KeyOf(Records::GetInKind::Train), "Got in a train", "電車に乗った", true},
        {Records::KeyOf(Records::GoToKind::School), "Reached the school", "学校に着いた", true},
    };
    return records;
}

} // namespace

std::string HudNotice::MoneyLine(std::int64_t change)
{
    // The sign is written separately and the amount made positive, so -100 gives "-" and "100".
    // The 64-bit type leaves room to negate any difference between two 32-bit amounts.
    return (change >= 0 ? "+" : "-") + std::to_string(change >= 0 ? change : -change) + " " + MyCommon::moneyUnit;
}

std::string HudNotice::RecordLine(const std::vector<std::size_t>& changed, const std::vector<std::int32_t>& values)
{
    const bool japanese = Language::isJapanese();
    std::string line = japanese ? "記録を保存：" : "Saved: ";
    for (std::size_t i = 0; i < changed.size(); ++i) {
        const NoticeRecord& record = noticeRecords().at(changed[i]);
        if (i > 0)
            line += japanese ? "、" : ", ";
        line += japanese ? record.japanese : record.english;
        // Values are looked up by table index, not by position in the list of changes. Indices 0
        // and 9 with a count of 3 give "Saved: Knock-outs 3, Got in a car".
        if (!record.isFlag)
            line += " " + std::to_string(values.at(changed[i]));
    }
    return line;
}

void HudNotice::started()
{
    if (UiText* text = UiText::givenOrOwn(m_text, object()))
        text->setText("");
    else
        reportUnset({{false, "m_text"}});
    // The starting figures become the baseline, so progress from earlier sessions is not announced
    // as new.
    m_last = Read();
}

void HudNotice::tick()
{
    const Figures now = Read();
    // A new notice wins over hiding the old one, so a change in the very tick the old text runs
    // out replaces it without a blank.
    if (std::string notice = NoticeOf(now); !notice.empty())
        Tell(std::move(notice));
    else if (UiText* text = m_text.get(); text && !text->text.empty() && scene().clock().exactTime() >= m_hideAt)
        text->setText("");
    m_last = now;
}

HudNotice::Figures HudNotice::Read()
{
    Figures figures{PlayerPrefs::GetInt(MoneyManager::MONEY), {}};
    for (const NoticeRecord& record : noticeRecords())
        figures.records.push_back(PlayerPrefs::GetInt(record.key));
    return figures;
}

// The money line first, then one line for every record saved since.
std::string HudNotice::NoticeOf(const Figures& now) const
{
    std::vector<std::string> lines;
    // Only the net change since the last tick counts: gains of 10 and 20 in between read as +30,
    // and a gain and a loss of 10 give no line. Widening before the subtraction avoids 32-bit
    // overflow.
    if (now.money != m_last.money)
        lines.push_back(MoneyLine(static_cast<std::int64_t>(now.money) - m_last.money));
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < now.records.size(); ++i) {
        // A flag is told only when it becomes 1. Any other change of it passes silently into the
        // next baseline.
        const bool told = !noticeRecords()[i].isFlag || now.records[i] == 1;
        if (now.records[i] != m_last.records[i] && told)
            changed.push_back(i);
    }
    if (!changed.empty())
        lines.push_back(RecordLine(changed, now.records));
    std::string notice;
    for (const std::string& line : lines)
        notice += (notice.empty() ? "" : "\n") + line;
    return notice;
}

void HudNotice::Tell(std::string notice)
{
    GameplayTrace::event(scene(), GameplayEvents::kNotice).text("text", notice);
    // Each notice sets the end time afresh: shown at 10.0 with the default 3 seconds it ends at
    // 13.0, and another at 12.0 moves that to 15.0.
    m_hideAt = scene().clock().exactTime() + m_showSeconds;
    if (UiText* text = m_text.get())
        text->setText(std::move(notice));
}

} // namespace torvel
