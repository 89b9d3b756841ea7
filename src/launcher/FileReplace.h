#pragma once
// Writing a whole file safely: the text goes to a file beside the target and is
// renamed over it, so a failed or interrupted write never leaves half a file
// where a whole one was, nor a temporary file beside it. Only a regular file
// or a missing one is replaced: a device, folder or symbolic link is refused
// and left alone. Used by the commands that write files for a player or
// a developer (prefs export, data-format).
#include <filesystem>
#include <optional>
#include <string>

namespace torvel {

// Returns what went wrong, or nothing once `file` holds `text`.
std::optional<std::string> replaceFileWith(const std::filesystem::path& file, const std::string& text);

} // namespace torvel
