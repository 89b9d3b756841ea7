#pragma once
// Reads a list or a dictionary from a .NET binary formatter (MS-NRBF) stream.
// Takes any valid stream of the record kinds such an object can use, checks
// every length against the bytes that are there, and throws PrefsDecodeError
// for anything else. Bytes after the end record are ignored.
#include "game/frame/dotnet/NrbfTypes.h"

#include <cstdint>
#include <optional>
#include <span>

namespace torvel {

class NrbfReader {
public:
    // `element` empty: any list type is accepted and reported in the result.
    static NrbfList readList(std::span<const std::uint8_t> bytes, std::optional<NrbfType> element);
    static NrbfDictionary readDictionary(std::span<const std::uint8_t> bytes, NrbfType key, NrbfType value);
};

} // namespace torvel
