#pragma once
// The shared registry of the game: fixed names and tags, how a blow was dealt,
// and the language test. The player's references join it with the combat code.
#include "platform/core/Language.h"

namespace torvel {

class MyCommon {
public:
    static constexpr const char* playerRootName = "Player";
    static constexpr const char* npcTag = "PlayerAI";
    static constexpr const char* dmNpcTag = "DmAI";
    static constexpr const char* playerRelationTag = "Player";
    static constexpr const char* playerCarTag = "PlayerCar";
    static constexpr const char* defaultTag = "Untagged";
    static constexpr const char* moneyUnit = "YEN";

    enum class HowAttackKind : int {
        NonPlayer = 0,
        Fist = 1,
        Kick = 2,
        Car = 3,
        Train = 4,
        Bat = 5,
        Chair = 6,
        Block = 7,
        Hanmmer = 8,
        Sword = 9,
    };

    static bool IsJapanese() { return Language::system() == SystemLanguage::Japanese; }
    static bool IsChinese()
    {
        const SystemLanguage l = Language::system();
        return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
               l == SystemLanguage::ChineseTraditional;
    }
};

using HowAttackKind = MyCommon::HowAttackKind;

} // namespace torvel
