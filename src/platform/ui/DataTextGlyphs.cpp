/*
 * Gathers the distinct non-ASCII characters of a folder's JSON files into one UTF-8 string. The
 * files are listed and sorted first, then read as raw bytes; one set of seen characters is shared
 * across them all, so a character is added only where it first turns up.
 */
#include "platform/ui/DataTextGlyphs.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <vector>

namespace torvel {
namespace {

std::size_t utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;  // a stray continuation byte: skipped on its own
}

// Steps by whole characters: for the bytes 61 C3 A9 61 it passes over 61, takes C3 A9 as one
// character, and passes over the last 61. A sequence cut short by the end of the text is not
// added.
void addCharacters(const std::string& text, std::set<std::string>& seen, std::string& out)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80 ? 1 : utf8Length(lead);
        if (lead >= 0xC0 && i + length <= text.size()) {
            std::string character = text.substr(i, length);
            if (seen.insert(character).second)
                out += character;
        }
        i += length;
    }
}

std::vector<std::filesystem::path> jsonFilesUnder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // An error ends the walk and keeps the files found so far; a missing folder fails at once and
    // gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->is_regular_file() && it->path().extension() == ".json")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());  // the same atlas whatever the folder's listing order
    return files;
}

} // namespace

std::string DataTextGlyphs::collect(const std::filesystem::path& folder)
{
    std::set<std::string> seen;
    std::string out;
    for (const std::filesystem::path& file : jsonFilesUnder(folder)) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        addCharacters(text, seen, out);
    }
    return out;
}

} // namespace torvel
