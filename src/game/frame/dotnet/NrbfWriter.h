#pragma once
// Writes a list or a dictionary as the .NET binary formatter (MS-NRBF) writes
// List<T> and Dictionary<K,V> of primitive types and strings, byte for byte, so
// a save written here and one written by the .NET game are the same.
#include "game/frame/dotnet/NrbfTypes.h"

#include <cstdint>
#include <vector>

namespace torvel {

class NrbfWriter {
public:
    using Bytes = std::vector<std::uint8_t>;

    static Bytes writeList(const NrbfList& list);
    static Bytes writeDictionary(const NrbfDictionary& dictionary);
};

} // namespace torvel
