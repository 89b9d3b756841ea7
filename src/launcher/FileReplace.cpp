#include "launcher/FileReplace.h"

#include <fstream>

namespace torvel {

std::optional<std::string> replaceFileWith(const std::filesystem::path& file, const std::string& text)
{
    const std::filesystem::path temporary = file.string() + ".tmp";
    std::error_code error;
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        stream << text;
        stream.flush();
        if (!stream) {
            std::filesystem::remove(temporary, error);
            return "cannot write";
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (!error)
        return std::nullopt;
    const std::string reason = "cannot write: " + error.message();
    std::filesystem::remove(temporary, error);
    return reason;
}

} // namespace torvel
