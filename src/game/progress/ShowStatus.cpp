/*
 * Each tick asks Figure for the value that m_showKind selects and hands the finished string to the
 * text. Health comes through healthFigure, money through MoneyText, and the remaining kinds pass
 * through koCountOf to the records. An empty optional stands for "no figure now" all the way up,
 * and Show then skips the write.
 */
#include "game/progress/ShowStatus.h"

#include "game/combat/HealthManager.h"
#include "game/frame/MyCommon.h"
#include "game/progress/ChallengeRecordManager.h"
#include "game/progress/MoneyManager.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiText.h"

#include <cmath>
#include <cstdlib>

namespace torvel {
namespace {

using Kind = ShowStatus::ShowKind;
using KoType = ChallengeRecordManager::koCountType;

// The comma expression runs the registration during static initialisation and gives the constant
// the value 0. The numbers are typed separately from those in ShowKind, so a new kind has to be
// added in both places with the same value.
const int kindNames = (registerEnum<Kind>("ShowKind", {{"CurrentHealth", 0},
                                                       {"MaxHealth", 1},
                                                       {"Money", 2},
                                                       {"KoCountAll", 3},
                                                       {"KoCountStudent", 4},
                                                       {"KoCountZombie", 5},
                                                       {"KoCountGoblin", 6},
                                                       {"KoCountMutant", 7}}),
                       0);
const auto registeredShowStatus = ComponentType<ShowStatus>("ShowStatus")
                            .field("m_text", &ShowStatus::m_text)
                            .field("m_showKind", &ShowStatus::m_showKind);

// Health, money and any number outside the enum give an empty result, which Figure takes as
// nothing to show.
std::optional<KoType> koCountOf(Kind kind)
{
    switch (kind) {
    case Kind::KoCountAll: return KoType::Anyone;
    case Kind::KoCountStudent: return KoType::Student;
    case Kind::KoCountZombie: return KoType::Zombie;
    case Kind::KoCountGoblin: return KoType::Goblin;
    case Kind::KoCountMutant: return KoType::Mutant;
    default: return std::nullopt;
    }
}

std::optional<std::string> healthFigure(Kind kind)
{
    // Looked up on each call, so the figure follows whichever player health is current.
    const HealthManager* health = MyCommon::GetPlayerHealthManager();
    if (!health)
        return std::nullopt;
    // Anything but MaxHealth reads the current health; Figure calls this for the two health kinds
    // alone.
    return ShowStatus::WholeNumber(kind == Kind::MaxHealth ? health->GetMaxHealth() : health->GetCurrentHealth());
}

} // namespace

// A health of 0.4 shows as "0" although it is still above zero, and 99.5 shows as "100".
std::string ShowStatus::WholeNumber(double value) { return std::to_string(std::llround(value)); }

std::string ShowStatus::MoneyText(std::int32_t money)
{
    // Widened to 64 bits before the sign is dropped, because -2147483648 has no positive
    // counterpart in 32 bits.
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(money)));
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits still to come, itself included, are a
        // multiple of three. For 1234567 that is at i = 1 (6 left) and i = 4 (3 left), giving
        // 1,234,567. The i > 0 test keeps 123 from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return (money < 0 ? "-" : "") + grouped + " " + MyCommon::moneyUnit;
}

void ShowStatus::started()
{
    // Blanked at the start, so a figure that cannot be read yet shows as nothing instead of the
    // text set in the scene.
    if (UiText* text = UiText::givenOrOwn(m_text, object()))
        text->setText("");
    else
        reportUnset({{false, "m_text"}});
}

void ShowStatus::tick() { Show(); }

void ShowStatus::Show()
{
    UiText* text = m_text.get();
    if (!text)
        return;
    if (std::optional<std::string> figure = Figure())
        text->setText(std::move(*figure));
}

std::optional<std::string> ShowStatus::Figure() const
{
    if (m_showKind == Kind::CurrentHealth || m_showKind == Kind::MaxHealth)
        return healthFigure(m_showKind);
    if (m_showKind == Kind::Money) {
        const MoneyManager* money = MoneyManager::instance();
        return money ? std::optional(MoneyText(money->GetMoney())) : std::nullopt;
    }
    const std::optional<KoType> ko = koCountOf(m_showKind);
    const ChallengeRecordManager* records = ChallengeRecordManager::instance();
    if (!ko || !records)
        return std::nullopt;
    return WholeNumber(records->GetKoCount(*ko));
}

} // namespace torvel
