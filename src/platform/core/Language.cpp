/*
 * Works out the system language and remembers it. The first system() call reads the environment
 * through parse() and stores the answer, so later changes to the variables go unseen until
 * resetToEnvironment() empties the store; set() fills it directly.
 */
#include "platform/core/Language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace torvel {
namespace {

std::optional<SystemLanguage>& chosen()
{
    static std::optional<SystemLanguage> language;
    return language;
}

std::string lower(std::string text)
{
    // The unsigned char matters: tolower() is undefined for negative values, which bytes of
    // non-ASCII text can be as plain char.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

SystemLanguage fromEnvironment()
{
    // The first variable with a usable value decides, even when parse() makes Other of it.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* value = std::getenv(name);
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX")
            return Language::parse(value);
    }
    return SystemLanguage::English;
}

} // namespace

SystemLanguage Language::parse(const std::string& code)
{
    const std::string c = lower(code);
    if (c.rfind("ja", 0) == 0)
        return SystemLanguage::Japanese;
    if (c.rfind("zh", 0) == 0) {
        // The simplified marks are tried first, so "zh-Hans-HK" is simplified although it also
        // contains "hk".
        if (c.find("hans") != std::string::npos || c.find("cn") != std::string::npos ||
            c.find("sg") != std::string::npos)
            return SystemLanguage::ChineseSimplified;
        if (c.find("hant") != std::string::npos || c.find("tw") != std::string::npos ||
            c.find("hk") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::Chinese;
    }
    if (c.rfind("en", 0) == 0)
        return SystemLanguage::English;
    return SystemLanguage::Other;
}

SystemLanguage Language::system()
{
    if (!chosen())
        chosen() = fromEnvironment();
    return *chosen();
}

void Language::set(SystemLanguage language) { chosen() = language; }

void Language::resetToEnvironment() { chosen().reset(); }

} // namespace torvel
