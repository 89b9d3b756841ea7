#pragma once
// Reads a keymap (data/input/keymap.json; the format is in docs/input-script.md)
// into a Keymap. Every key, gamepad button, stick, mouse button and control
// name is checked; anything unknown throws KeymapError naming the file and field.
#include "platform/input/Keymap.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace torvel {

class KeymapReader {
public:
    static constexpr const char* kDefaultFile = "input/keymap.json";  // under the data directory

    static Keymap fromFile(const std::filesystem::path& file);
    // sourceName stands for the file in error messages.
    static Keymap fromText(std::string_view text, const std::string& sourceName);
};

} // namespace torvel
