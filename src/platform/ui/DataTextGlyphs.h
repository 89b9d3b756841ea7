#pragma once
// The characters beyond ASCII that the game's data files write: names, talk,
// labels and prompts. The font atlas holds only the glyphs it is given, and the
// common Japanese set misses some kanji the texts use, which would draw as "?".
#include <filesystem>
#include <string>

namespace torvel {

class DataTextGlyphs {
public:
    // Each non-ASCII UTF-8 character of every .json file under the folder,
    // once, in the order first met; empty when the folder is missing.
    static std::string collect(const std::filesystem::path& folder);
};

} // namespace torvel
