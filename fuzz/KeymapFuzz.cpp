// Keymap files (data/input/keymap.json) as text.
#include "FuzzTargets.h"

#include "platform/input/KeymapError.h"
#include "platform/input/KeymapReader.h"

#include <string_view>

namespace torvel::fuzz {

int keymap(const std::uint8_t* data, std::size_t size)
{
    // A KeymapError ends the input quietly, while an exception of another type, such as
    // std::bad_alloc, passes through to the caller.
    try {
        KeymapReader::fromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const KeymapError&) {
    }
    return 0;
}

} // namespace torvel::fuzz
