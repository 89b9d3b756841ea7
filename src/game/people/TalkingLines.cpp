/*
 * Looks up a townsperson's spoken line in constant tables, one per occasion, with a row per
 * personality. Line gets the table from tableOf, checks the row, then picks the column by language
 * and gender. The returned views point at string literals, so they stay valid for the whole run.
 */
#include "game/people/TalkingLines.h"

#include <array>
#include <cstddef>

namespace torvel {
namespace {

struct LineRow {
    std::string_view japaneseMale;
    std::string_view japaneseFemale;
    std::string_view english;
};

// One row per Personality, in the enumeration's order: Normal, Cowardice,
// Temper, Evil, DmAI, ShopAI.
using LineTable = std::array<LineRow, 6>;

constexpr LineTable kGreeting = {{
    {"やあ、どうしたの？", "あら、どうしたの？", "Hi!"},
    {"こ、こんにちは…", "こ、こんにちは…", "Hello..."},
    {"あ？なんだ？", "は？なんか用？", "What's up bro?!"},
    {"テメー！この野郎！！", "アンタ！ふざけてんじゃないよ！", "Beat you!!"},
    {"", "", ""},  // DmAI greetings are the person's own lists
    {"いらっしゃいませ", "いらっしゃいませ", "May I help you?"},
}};

// Evil, DmAI and ShopAI have no reply: their rows are empty but must stay, because the personality
// itself is the row index.
constexpr LineTable kReply = {{
    {"いいよ", "いいわよ", "Alright!"},
    {"い、いいけど…", "い、いいけど…", "OK..."},
    {"いいぜ", "いいぜ", "OK"},
    {"", "", ""},
    {"", "", ""},
    {"", "", ""},
}};

constexpr LineTable kAngry = {{
    {"おいおい、なんだよ！", "きゃっ！ちょっと何なの？！", "I'm angry!"},
    {"ひぃぃぃ…", "ひぃぃぃ…", "You are crazy!"},
    {"テメー！ふざんけな！！", "アンタ！待ちな！！", "Fuck you!"},
    {"そこのお前！ちょっと待てよー！！", "ちょっとアンタ！ナメてんの！？", "Fuck you!"},
    {"", "", ""},
    {"", "", ""},
}};

constexpr LineTable kDying = {{
    {"ひぃ、誰か助けて～！", "ひぃ、誰か助けて～！", "Oh my gosh..."},
    {"ひぃぃぃ…誰か～…", "ひぃぃぃ…誰か～…", "Help me!"},
    {"ちっ！なんだよコイツ…！", "ちょっと、何なの！？強ぇーじゃん…。", "What the fuck. Too strong."},
    {"クソっ！強ぇなコイツ！！", "何なの！？チョー強いんですけど！！", "What the fuck. Too strong."},
    {"", "", ""},
    {"", "", ""},
}};

const LineTable& tableOf(TalkOccasion occasion)
{
    // Greeting leaves the switch by break, so it and any value outside the enumeration both end at
    // kGreeting.
    switch (occasion) {
    case TalkOccasion::Reply:
        return kReply;
    case TalkOccasion::Angry:
        return kAngry;
    case TalkOccasion::Dying:
        return kDying;
    case TalkOccasion::Greeting:
        break;
    }
    return kGreeting;
}

} // namespace

std::string_view TalkingLines::Line(TalkOccasion occasion, Personality personality, Gender gender, bool japanese)
{
    // A negative value would wrap to a huge index, so the single test against the table size
    // covers both ends. Reply with Cowardice is row 1 of kReply, which gives "OK..." in English.
    const auto row = static_cast<std::size_t>(personality);
    const LineTable& table = tableOf(occasion);
    // A personality outside the enumeration (bad scene data) says nothing.
    if (row >= table.size())
        return {};
    const LineRow& line = table[row];
    if (!japanese)
        return line.english;
    return gender == Gender::Male ? line.japaneseMale : line.japaneseFemale;
}

bool TalkingLines::IsSilent(Identify identify)
{
    return identify == Identify::Zombie || identify == Identify::Goblin || identify == Identify::Mutant;
}

} // namespace torvel
