#pragma once
// Finds a font with Japanese glyphs for the UI. TORVEL_UI_FONT names a file
// directly; otherwise the standard font folders ($XDG_DATA_HOME/fonts,
// ~/.local/share/fonts, ~/.fonts and fonts/ under each $XDG_DATA_DIRS entry)
// are searched for the well-known CJK font files, in order of preference.
// Nothing found is not an error here: the caller falls back to ImGui's own
// font and logs a warning.
#include <filesystem>
#include <optional>
#include <vector>

namespace torvel {

class UiFonts {
public:
    static std::optional<std::filesystem::path> findJapaneseFont();
    static std::vector<std::filesystem::path> fontFolders();
};

} // namespace torvel
