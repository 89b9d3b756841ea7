#pragma once
// Static helpers over the platform's PlayerPrefs, all on text entries: scalars as
// their text, lists and dictionaries as Base64 of their .NET binary serialization
// so saves move between our build and the phone build. No state and no caching:
// every call is one read or write of the store. Key and value transforms are
// identities; nothing is enciphered. A collection entry that cannot be decoded
// throws PrefsDecodeError; the game never writes one.
#include "game/frame/dotnet/Base64.h"
#include "game/frame/dotnet/BinaryFormatter.h"
#include "game/frame/dotnet/DotNetDictionary.h"
#include "game/frame/dotnet/DotNetList.h"
#include "game/frame/dotnet/PrefsDecodeError.h"
#include "platform/prefs/PlayerPrefs.h"

#include <cstdint>
#include <string>

namespace torvel {

class PlayerPrefsUtility {
public:
    static void Save(const std::string& key, std::int32_t value);
    static void Save(const std::string& key, float value);
    static void Save(const std::string& key, const std::string& value);
    static void Save(const std::string& key, const char* value);  // not the bool overload
    static void Save(const std::string& key, bool value);

    static std::int32_t Load(const std::string& key, std::int32_t defaultValue);
    static float Load(const std::string& key, float defaultValue);
    static std::string Load(const std::string& key, const std::string& defaultValue);
    static std::string Load(const std::string& key, const char* defaultValue);

    static bool ExistsSaveData(const std::string& key);
    static void DeleteSaveData(const std::string& key);

    template <typename T>
    static void SaveList(const std::string& key, const DotNetList<T>& list)
    {
        Save(key, Serialize(list));
    }

    template <typename T>
    static void CleanSaveList(const std::string& key, const DotNetList<T>& list)
    {
        // One batch: a crash between the removal and the write would lose the list.
        PlayerPrefs::Batch batch;
        DeleteSaveData(key);
        SaveList(key, list);
        batch.commit();
    }

    template <typename K, typename V>
    static void SaveDict(const std::string& key, const DotNetDictionary<K, V>& dictionary)
    {
        Save(key, Serialize(dictionary));
    }

    template <typename K, typename V>
    static void CleanSaveDict(const std::string& key, const DotNetDictionary<K, V>& dictionary)
    {
        PlayerPrefs::Batch batch;
        DeleteSaveData(key);
        SaveDict(key, dictionary);
        batch.commit();
    }

    template <typename T>
    static DotNetList<T> LoadList(const std::string& key)
    {
        if (!ExistsSaveData(key))
            return {};
        return Deserialize<DotNetList<T>>(LoadAndDecryptValue(key));
    }

    template <typename K, typename V>
    static DotNetDictionary<K, V> LoadDict(const std::string& key)
    {
        if (!ExistsSaveData(key))
            return {};
        return Deserialize<DotNetDictionary<K, V>>(LoadAndDecryptValue(key));
    }

    template <typename T>
    static std::string Serialize(const DotNetList<T>& list)
    {
        return Base64::encode(BinaryFormatter::serialize(list));
    }

    template <typename K, typename V>
    static std::string Serialize(const DotNetDictionary<K, V>& dictionary)
    {
        return Base64::encode(BinaryFormatter::serialize(dictionary));
    }

    // Collection is DotNetList<T> or DotNetDictionary<K, V>.
    template <typename Collection>
    static Collection Deserialize(const std::string& text)
    {
        return decodeAs(decodeBase64(text), static_cast<Collection*>(nullptr));
    }

    static std::string EncryptKey(const std::string& key) { return key; }
    static std::string EncryptValue(const std::string& value) { return value; }
    static std::string DecryptValue(const std::string& value) { return value; }
    static std::string LoadAndDecryptValue(const std::string& key);

private:
    static BinaryFormatter::Bytes decodeBase64(const std::string& text);

    template <typename T>
    static DotNetList<T> decodeAs(const BinaryFormatter::Bytes& bytes, DotNetList<T>*)
    {
        return BinaryFormatter::deserializeList<T>(bytes);
    }

    template <typename K, typename V>
    static DotNetDictionary<K, V> decodeAs(const BinaryFormatter::Bytes& bytes, DotNetDictionary<K, V>*)
    {
        return BinaryFormatter::deserializeDictionary<K, V>(bytes);
    }
};

} // namespace torvel
