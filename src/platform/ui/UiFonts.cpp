/*
 * Builds a list of font folders from the environment and searches them for known file names,
 * unless TORVEL_UI_FONT already names an existing file. The file system is queried through error
 * codes, so an absent or unreadable folder counts as a folder without the font.
 */
#include "platform/ui/UiFonts.h"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace torvel {

namespace {

// Regular weights first; Noto's collection holds the Japanese face at index 0.
constexpr std::array<std::string_view, 8> kCandidates = {
    "NotoSansCJK-Regular.ttc", "NotoSansCJKjp-Regular.otf", "NotoSansJP-Regular.otf", "NotoSansJP-Regular.ttf",
    "NotoSansCJK-Medium.ttc",  "ipagp.ttf",                 "ipag.ttf",               "fonts-japanese-gothic.ttf",
};

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    // getenv returns null for an unset variable, which cannot go into a std::string. Unset and
    // empty look the same to the callers.
    return value ? std::string(value) : std::string();
}

std::optional<std::filesystem::path> findIn(const std::filesystem::path& folder, std::string_view fileName)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    // Subfolders are searched too. An error while stepping ends the search of this folder only,
    // and the caller goes on with the next.
    for (std::filesystem::recursive_directory_iterator it(folder, options, error), end; !error && it != end;
         it.increment(error))
        if (it->path().filename() == fileName && it->is_regular_file(error))
            return it->path();
    return std::nullopt;
}

} // namespace

std::vector<std::filesystem::path> UiFonts::fontFolders()
{
    std::vector<std::filesystem::path> folders;
    const std::string home = environment("HOME");
    const std::string dataHome = environment("XDG_DATA_HOME");
    if (!dataHome.empty())
        folders.emplace_back(std::filesystem::path(dataHome) / "fonts");
    if (!home.empty()) {
        folders.emplace_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.emplace_back(std::filesystem::path(home) / ".fonts");
    }
    std::string dataDirs = environment("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    // Empty entries are skipped: "/a::/b:" gives /a/fonts and /b/fonts. For the last entry find
    // returns npos, which min cuts to the string's length, and begin then passes the end and stops
    // the loop.
    std::size_t begin = 0;
    while (begin <= dataDirs.size()) {
        const std::size_t end = std::min(dataDirs.find(':', begin), dataDirs.size());
        if (end > begin)
            folders.emplace_back(std::filesystem::path(dataDirs.substr(begin, end - begin)) / "fonts");
        begin = end + 1;
    }
    return folders;
}

std::optional<std::filesystem::path> UiFonts::findJapaneseFont()
{
    const std::string named = environment("TORVEL_UI_FONT");
    std::error_code error;
    // A name that is not a regular file is passed over silently and the search below runs as if it
    // were unset.
    if (!named.empty() && std::filesystem::is_regular_file(named, error))
        return std::filesystem::path(named);
    const auto folders = fontFolders();
    // Candidates are the outer loop, so a preferred font in the last folder beats a lesser one in
    // the first. The price is a fresh walk of the folders for each name that is not found.
    for (std::string_view candidate : kCandidates)
        for (const auto& folder : folders)
            if (auto found = findIn(folder, candidate))
                return found;
    return std::nullopt;
}

} // namespace torvel
