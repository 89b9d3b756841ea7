// Stored list and dictionary entries: the bytes as Base64 text (as the store
// holds them) and as the serialized bytes themselves, read as a list of any
// element type and as the dictionaries the readers know.
#include "FuzzTargets.h"

#include "game/frame/dotnet/Base64.h"
#include "game/frame/dotnet/NrbfReader.h"
#include "game/frame/dotnet/PrefsDecodeError.h"

#include <span>
#include <string>

namespace torvel::fuzz {
namespace {

void readListDecoderFuzzBytes(std::span<const std::uint8_t> bytes)
{
    try {
        NrbfReader::readList(bytes, std::nullopt);
    } catch (const PrefsDecodeError&) {
    }
    try {
        NrbfReader::readDictionary(bytes, NrbfType::String, NrbfType::Int32);
    } catch (const PrefsDecodeError&) {
    }
    try {
        NrbfReader::readDictionary(bytes, NrbfType::Int32, NrbfType::Int32);
    } catch (const PrefsDecodeError&) {
    }
}

} // namespace

int listDecoder(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (const auto decoded = Base64::decode(text))
        readListDecoderFuzzBytes(*decoded);
    readListDecoderFuzzBytes(std::span<const std::uint8_t>(data, size));
    return 0;
}

} // namespace torvel::fuzz
