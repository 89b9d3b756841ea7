#pragma once
// The collections the preference store keeps, in the type-free form the MS-NRBF
// reader and writer work on: the element types a stored collection may have
// (with their record codes), one scalar of any of them, and a list or a
// dictionary with the bookkeeping its serialized form carries.
#include <cstdint>
#include <string>
#include <utility>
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

} // namespace torvel
