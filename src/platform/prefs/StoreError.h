#pragma once
// The one exception of the preference store: a failure of the file or of SQLite,
// carrying SQLite's own message and the file it concerns, so a player can tell a
// full disk from a foreign file.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace torvel {

class StoreError : public std::runtime_error {
public:
    StoreError(const std::filesystem::path& file, const std::string& message)
        : std::runtime_error(file.string() + ": " + message), m_file(file)
    {
    }

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
};

} // namespace torvel
