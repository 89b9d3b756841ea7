#pragma once
// The .NET binary object format (MS-NRBF) for the collections the preference
// store keeps, List<T> and Dictionary<K,V> of primitive types and strings, in
// their typed form: converts them to and from the type-free form that
// NrbfWriter writes and NrbfReader reads. A decoded collection whose bookkeeping
// does not hold together throws PrefsDecodeError.
#include "game/frame/dotnet/DotNetDictionary.h"
#include "game/frame/dotnet/DotNetList.h"
#include "game/frame/dotnet/NrbfReader.h"
#include "game/frame/dotnet/NrbfWriter.h"
#include "game/frame/dotnet/PrefsDecodeError.h"

#include <cstdint>
#include <span>
#include <vector>

namespace torvel {

class BinaryFormatter {
public:
    using Bytes = NrbfWriter::Bytes;

    template <typename T>
    static Bytes serialize(const DotNetList<T>& list)
    {
        NrbfList data {NrbfTraits<T>::type, {}, list.count(), list.version()};
        for (const T& item : list.storage())
            data.items.emplace_back(std::in_place_type<T>, item);
        return NrbfWriter::writeList(data);
    }

    template <typename K, typename V>
    static Bytes serialize(const DotNetDictionary<K, V>& dictionary)
    {
        NrbfDictionary data {NrbfTraits<K>::type, NrbfTraits<V>::type, {}, dictionary.version(),
                             dictionary.hashSize()};
        for (const auto& [key, value] : dictionary.entries())
            data.pairs.emplace_back(NrbfScalar(std::in_place_type<K>, key), NrbfScalar(std::in_place_type<V>, value));
        return NrbfWriter::writeDictionary(data);
    }

    template <typename T>
    static DotNetList<T> deserializeList(std::span<const std::uint8_t> bytes)
    {
        NrbfList data = NrbfReader::readList(bytes, NrbfTraits<T>::type);
        std::vector<T> items;
        items.reserve(data.items.size());
        for (const NrbfScalar& item : data.items)
            items.push_back(std::get<T>(item));
        auto list = DotNetList<T>::fromStorage(std::move(items), data.size, data.version);
        if (!list)
            throw PrefsDecodeError("list count does not fit its capacity");
        return std::move(*list);
    }

    template <typename K, typename V>
    static DotNetDictionary<K, V> deserializeDictionary(std::span<const std::uint8_t> bytes)
    {
        NrbfDictionary data = NrbfReader::readDictionary(bytes, NrbfTraits<K>::type, NrbfTraits<V>::type);
        std::vector<std::pair<K, V>> pairs;
        pairs.reserve(data.pairs.size());
        for (auto& [key, value] : data.pairs)
            pairs.emplace_back(std::get<K>(std::move(key)), std::get<V>(std::move(value)));
        auto dictionary = DotNetDictionary<K, V>::fromStorage(std::move(pairs), data.version, data.hashSize);
        if (!dictionary)
            throw PrefsDecodeError("dictionary has a repeated key or too small a HashSize");
        return std::move(*dictionary);
    }
};

} // namespace torvel
