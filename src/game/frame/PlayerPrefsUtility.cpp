// Float text: the shortest decimal that reads back as the same 32-bit float
// (std::to_chars), e.g. "0.1", "1e+10"; infinities and NaN are written as .NET
// writes them ("Infinity", "-Infinity", "NaN") so the phone build can parse them.
#include "game/frame/PlayerPrefsUtility.h"

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/StoreError.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace torvel {

namespace {

std::string floatText(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// A leading "+" is accepted as .NET's parsers accept it; anything else that is
// not wholly a number is an error for the caller.
template <typename T>
T parseWhole(const std::string& key, const std::string& text)
{
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+')
        ++begin;
    T value {};
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr != end)
        throw PrefsDecodeError("entry '" + key + "' does not hold a number: \"" + text + "\"");
    return value;
}

} // namespace

void PlayerPrefsUtility::Save(const std::string& key, std::int32_t value)
{
    Save(key, std::to_string(value));
}

void PlayerPrefsUtility::Save(const std::string& key, float value) { Save(key, floatText(value)); }

void PlayerPrefsUtility::Save(const std::string& key, const std::string& value)
{
    PlayerPrefs::SetString(EncryptKey(key), EncryptValue(value));
}

void PlayerPrefsUtility::Save(const std::string& key, const char* value) { Save(key, std::string(value)); }

void PlayerPrefsUtility::Save(const std::string& key, bool value) { Save(key, value ? key : std::string()); }

std::int32_t PlayerPrefsUtility::Load(const std::string& key, std::int32_t defaultValue)
{
    const std::string text = LoadAndDecryptValue(key);
    return text.empty() ? defaultValue : parseWhole<std::int32_t>(key, text);
}

float PlayerPrefsUtility::Load(const std::string& key, float defaultValue)
{
    const std::string text = LoadAndDecryptValue(key);
    return text.empty() ? defaultValue : parseWhole<float>(key, text);
}

std::string PlayerPrefsUtility::Load(const std::string& key, const std::string& defaultValue)
{
    const std::string text = LoadAndDecryptValue(key);
    return text.empty() ? defaultValue : text;
}

std::string PlayerPrefsUtility::Load(const std::string& key, const char* defaultValue)
{
    return Load(key, std::string(defaultValue));
}

bool PlayerPrefsUtility::ExistsSaveData(const std::string& key) { return PlayerPrefs::HasKey(EncryptKey(key)); }

void PlayerPrefsUtility::DeleteSaveData(const std::string& key)
{
    try {
        PlayerPrefs::DeleteKey(EncryptKey(key));
    } catch (const StoreError&) {
        // Removal never reports: the rewrite that follows it is what matters.
    }
}

std::string PlayerPrefsUtility::LoadAndDecryptValue(const std::string& key)
{
    return DecryptValue(PlayerPrefs::GetString(EncryptKey(key), std::string()));
}

BinaryFormatter::Bytes PlayerPrefsUtility::decodeBase64(const std::string& text)
{
    if (text.empty())
        throw PrefsDecodeError("empty collection entry");
    auto bytes = Base64::decode(text);
    if (!bytes)
        throw PrefsDecodeError("collection entry is not Base64");
    return std::move(*bytes);
}

} // namespace torvel
