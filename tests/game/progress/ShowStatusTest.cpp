// The figures of the status texts as the player reads them: money grouped by
// thousands with its unit, negative amounts included, and whole numbers
// rounded half away from zero.
#include "game/progress/ShowStatus.h"

#include <gtest/gtest.h>

#include <climits>

namespace torvel {
namespace {

TEST(ShowStatusFigures, MoneyIsGroupedByThousandsWithItsUnit)
{
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0 YEN"},           {999, "999 YEN"},       {1000, "1,000 YEN"},
        {1234567, "1,234,567 YEN"}, {-1234, "-1,234 YEN"}, {INT_MIN, "-2,147,483,648 YEN"},
    };
    for (const auto& [money, text] : cases)
        EXPECT_EQ(ShowStatus::MoneyText(money), text) << money;
}

TEST(ShowStatusFigures, HealthIsTheNearestWholeNumberHalvesAwayFromZero)
{
    const std::pair<double, const char*> cases[] = {{99.4, "99"}, {99.5, "100"}, {-2.5, "-3"}, {0.0, "0"}};
    for (const auto& [health, text] : cases)
        EXPECT_EQ(ShowStatus::WholeNumber(health), text) << health;
}

} // namespace
} // namespace torvel
