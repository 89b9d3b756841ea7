// The fixed lines of the townspeople, cell by cell: every occasion and
// personality, each gender in Japanese and English, and the silent monsters.
#include "game/people/TalkingLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

// One cell of the expected table. The Japanese text has a column for men and one for women, while
// the single English column must hold for each gender. An empty string means the person has
// nothing to say on that occasion.
struct LineCase {
    TalkOccasion occasion;
    Personality personality;
    const char* japaneseMale;
    const char* japaneseFemale;
    const char* english;
};

// Four occasions times six personalities give 24 rows. The test below walks these rows and not the
// enumerations, so a new personality or occasion is covered once its rows are added here.
const std::vector<LineCase> kLines = {
    {TalkOccasion::Greeting, Personality::Normal, "やあ、どうしたの？", "あら、どうしたの？", "Hi!"},
    {TalkOccasion::Greeting, Personality::Cowardice, "こ、こんにちは…", "こ、こんにちは…", "Hello..."},
    {TalkOccasion::Greeting, Personality::Temper, "あ？なんだ？", "は？なんか用？", "What's up bro?!"},
    {TalkOccasion::Greeting, Personality::Evil, "テメー！この野郎！！", "アンタ！ふざけてんじゃないよ！", "Beat you!!"},
    {TalkOccasion::Greeting, Personality::DmAI, "", "", ""},  // the person's own lists
    {TalkOccasion::Greeting, Personality::ShopAI, "いらっしゃいませ", "いらっしゃいませ", "May I help you?"},

    {TalkOccasion::Reply, Personality::Normal, "いいよ", "いいわよ", "Alright!"},
    {TalkOccasion::Reply, Personality::Cowardice, "い、いいけど…", "い、いいけど…", "OK..."},
    {TalkOccasion::Reply, Personality::Temper, "いいぜ", "いいぜ", "OK"},
    {TalkOccasion::Reply, Personality::Evil, "", "", ""},
    {TalkOccasion::Reply, Personality::DmAI, "", "", ""},
    {TalkOccasion::Reply, Personality::ShopAI, "", "", ""},

    {TalkOccasion::Angry, Personality::Normal, "おいおい、なんだよ！", "きゃっ！ちょっと何なの？！", "I'm angry!"},
    {TalkOccasion::Angry, Personality::Cowardice, "ひぃぃぃ…", "ひぃぃぃ…", "You are crazy!"},
    {TalkOccasion::Angry, Personality::Temper, "テメー！ふざんけな！！", "アンタ！待ちな！！", "Fuck you!"},
    {TalkOccasion::Angry, Personality::Evil, "そこのお前！ちょっと待てよー！！", "ちょっとアンタ！ナメてんの！？",
     "Fuck you!"},
    {TalkOccasion::Angry, Personality::DmAI, "", "", ""},
    {TalkOccasion::Angry, Personality::ShopAI, "", "", ""},

    {TalkOccasion::Dying, Personality::Normal, "ひぃ、誰か助けて～！", "ひぃ、誰か助けて～！", "Oh my gosh..."},
    {TalkOccasion::Dying, Personality::Cowardice, "ひぃぃぃ…誰か～…", "ひぃぃぃ…誰か～…", "Help me!"},
    {TalkOccasion::Dying, Personality::Temper, "ちっ！なんだよコイツ…！", "ちょっと、何なの！？強ぇーじゃん…。",
     "What the fuck. Too strong."},
    {TalkOccasion::Dying, Personality::Evil, "クソっ！強ぇなコイツ！！", "何なの！？チョー強いんですけど！！",
     "What the fuck. Too strong."},
    {TalkOccasion::Dying, Personality::DmAI, "", "", ""},
    {TalkOccasion::Dying, Personality::ShopAI, "", "", ""},
};

TEST(TalkingLines, EveryCellByGenderAndLanguage)
{
    struct GenderCase {
        Gender gender;
        // Picks the Japanese column; the English check ignores it.
        bool takesMaleLine;
    };
    // Other shares the female column: for a Normal Reply, Male expects "いいよ", while Female and
    // Other expect "いいわよ". With 24 rows, three genders and two languages this makes 144 checks.
    const GenderCase genders[] = {{Gender::Male, true}, {Gender::Female, false}, {Gender::Other, false}};
    for (const LineCase& c : kLines)
        for (const GenderCase& g : genders) {
            // Names the cell in a failure message, because the expectation's own line number is
            // the same for each pass of the loops. The enumerators are printed as their numbers.
            const std::string where = "occasion " + std::to_string(static_cast<int>(c.occasion)) + ", personality " +
                                      std::to_string(static_cast<int>(c.personality)) + ", gender " +
                                      std::to_string(static_cast<int>(g.gender));
            // Line returns a string type (the next test calls empty() on it), so this compares the
            // characters and not two pointers.
            EXPECT_EQ(TalkingLines::Line(c.occasion, c.personality, g.gender, true),
                      g.takesMaleLine ? c.japaneseMale : c.japaneseFemale)
                << where << ", Japanese";
            EXPECT_EQ(TalkingLines::Line(c.occasion, c.personality, g.gender, false), c.english)
                << where << ", English";
        }
}

TEST(TalkingLines, APersonalityOutsideTheEnumerationSaysNothing)
{
    // The cast makes a value beyond the six personalities of kLines, counting from 0. If a seventh
    // personality takes the number 6, the cast has to move past it.
    for (TalkOccasion occasion : {TalkOccasion::Greeting, TalkOccasion::Reply, TalkOccasion::Angry, TalkOccasion::Dying})
        for (bool japanese : {true, false})
            EXPECT_TRUE(TalkingLines::Line(occasion, static_cast<Personality>(6), Gender::Male, japanese).empty());
}

TEST(TalkingLines, OnlyZombiesGoblinsAndMutantsAreSilent)
{
    struct Case {
        Identify identify;
        bool silent;
    };
    // The false rows matter as much as the true ones: they catch a check that silences students,
    // the two named people or Anyone along with the monsters.
    const Case cases[] = {
        {Identify::StudentNormal, false}, {Identify::StudentEvil, false}, {Identify::StudentPunk, false},
        {Identify::Zombie, true},         {Identify::Goblin, true},       {Identify::Mutant, true},
        {Identify::Ginji, false},         {Identify::Genzo, false},       {Identify::Anyone, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TalkingLines::IsSilent(c.identify), c.silent) << static_cast<int>(c.identify);
}

} // namespace
} // namespace torvel
