#pragma once
// The .NET binary object format (MS-NRBF) for the collections the preference
// store keeps: List<T> and Dictionary<K,V> of primitive types and strings. The
// writer produces the records the .NET formatter writes for these types, byte for
// byte; the reader takes any valid stream of the record kinds such an object can
// use, checks every length against the bytes that are there, and throws
// PrefsDecodeError for anything else. Bytes after the end record are ignored.
#include "game/frame/DotNetDictionary.h"
#include "game/frame/DotNetList.h"
#include "game/frame/PrefsDecodeError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace torvel {

// The element types a stored collection may have, with their MS-NRBF codes.
enum class NrbfType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    String = 18,
};

using NrbfScalar = std::variant<bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t, std::int32_t,
                                std::uint32_t, std::int64_t, std::uint64_t, float, double, std::string>;

template <typename T> struct NrbfTraits;
template <> struct NrbfTraits<bool> { static constexpr NrbfType type = NrbfType::Boolean; };
template <> struct NrbfTraits<std::uint8_t> { static constexpr NrbfType type = NrbfType::Byte; };
template <> struct NrbfTraits<std::int8_t> { static constexpr NrbfType type = NrbfType::SByte; };
template <> struct NrbfTraits<std::int16_t> { static constexpr NrbfType type = NrbfType::Int16; };
template <> struct NrbfTraits<std::uint16_t> { static constexpr NrbfType type = NrbfType::UInt16; };
template <> struct NrbfTraits<std::int32_t> { static constexpr NrbfType type = NrbfType::Int32; };
template <> struct NrbfTraits<std::uint32_t> { static constexpr NrbfType type = NrbfType::UInt32; };
template <> struct NrbfTraits<std::int64_t> { static constexpr NrbfType type = NrbfType::Int64; };
template <> struct NrbfTraits<std::uint64_t> { static constexpr NrbfType type = NrbfType::UInt64; };
template <> struct NrbfTraits<float> { static constexpr NrbfType type = NrbfType::Single; };
template <> struct NrbfTraits<double> { static constexpr NrbfType type = NrbfType::Double; };
template <> struct NrbfTraits<std::string> { static constexpr NrbfType type = NrbfType::String; };

// A list in the type-free form the reader and writer work on: `items` is the
// whole backing array (its length is the capacity).
struct NrbfList {
    NrbfType element = NrbfType::Int32;
    std::vector<NrbfScalar> items;
    std::int32_t size = 0;
    std::int32_t version = 0;
};

struct NrbfDictionary {
    NrbfType key = NrbfType::Int32;
    NrbfType value = NrbfType::Int32;
    std::vector<std::pair<NrbfScalar, NrbfScalar>> pairs;
    std::int32_t version = 0;
    std::int32_t hashSize = 0;
};

class BinaryFormatter {
public:
    using Bytes = std::vector<std::uint8_t>;

    static Bytes writeList(const NrbfList& list);
    static Bytes writeDictionary(const NrbfDictionary& dictionary);

    // `element` empty: any list type is accepted and reported in the result.
    static NrbfList readList(std::span<const std::uint8_t> bytes, std::optional<NrbfType> element);
    static NrbfDictionary readDictionary(std::span<const std::uint8_t> bytes, NrbfType key, NrbfType value);

    // The assembly-qualified .NET name of a type, e.g. "System.Int32, mscorlib, ...".
    static std::string qualifiedName(NrbfType type);

    template <typename T>
    static Bytes serialize(const DotNetList<T>& list)
    {
        NrbfList data {NrbfTraits<T>::type, {}, list.count(), list.version()};
        for (const T& item : list.storage())
            data.items.emplace_back(std::in_place_type<T>, item);
        return writeList(data);
    }

    template <typename K, typename V>
    static Bytes serialize(const DotNetDictionary<K, V>& dictionary)
    {
        NrbfDictionary data {NrbfTraits<K>::type, NrbfTraits<V>::type, {}, dictionary.version(),
                             dictionary.hashSize()};
        for (const auto& [key, value] : dictionary.entries())
            data.pairs.emplace_back(NrbfScalar(std::in_place_type<K>, key), NrbfScalar(std::in_place_type<V>, value));
        return writeDictionary(data);
    }

    template <typename T>
    static DotNetList<T> deserializeList(std::span<const std::uint8_t> bytes)
    {
        NrbfList data = readList(bytes, NrbfTraits<T>::type);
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
        NrbfDictionary data = readDictionary(bytes, NrbfTraits<K>::type, NrbfTraits<V>::type);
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
