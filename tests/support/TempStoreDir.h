#pragma once
// A fresh folder under the system's temporary directory for one test, removed
// afterwards, so store tests never touch the player's own data.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <cstdlib>

namespace torvel::test {

class TempStoreDir {
public:
    TempStoreDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvel-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempStoreDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempStoreDir(const TempStoreDir&) = delete;
    TempStoreDir& operator=(const TempStoreDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path file(const std::string& name = "prefs.sqlite") const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

} // namespace torvel::test
