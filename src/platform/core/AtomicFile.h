#pragma once
// Replacing a whole file so that a crash or a full disk never leaves half of
// one: the text goes to a file beside the target, is flushed to the disk
// (fsync), renamed over the target, and the folder is synced so the rename
// itself survives a power cut. Readers see the old file or the new, never a mix.
#include <filesystem>
#include <optional>
#include <string>

namespace torvel {

class AtomicFile {
public:
    // Returns what went wrong, or nothing once `file` holds `text`. The
    // target's folder must exist.
    static std::optional<std::string> write(const std::filesystem::path& file, const std::string& text);
};

} // namespace torvel
