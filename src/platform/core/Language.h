#pragma once
// The system language the game shows its texts in. Read from the environment
// (LC_ALL, LC_MESSAGES, LANG, LANGUAGE) unless the command line sets it.
// Texts come in English and Japanese; choose picks the one to show.
#include <string>

namespace torvel {

enum class SystemLanguage { English, Japanese, Chinese, ChineseSimplified, ChineseTraditional, Other };

class Language {
public:
    static SystemLanguage system();
    static void set(SystemLanguage language);
    // "ja", "en", "zh", "zh-Hans", "zh_TW", "ja_JP.UTF-8", ...
    static SystemLanguage parse(const std::string& code);
    static void resetToEnvironment();

    static bool isJapanese() { return system() == SystemLanguage::Japanese; }
    // The Japanese text in Japanese when there is one, else the English.
    static const std::string& choose(const std::string& english, const std::string& japanese)
    {
        return isJapanese() && !japanese.empty() ? japanese : english;
    }
};

} // namespace torvel
