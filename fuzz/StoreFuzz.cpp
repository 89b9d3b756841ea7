// The preference store opened on a file of arbitrary bytes: refused with a
// StoreError, or opened, listed, read and written like a store of ours.
#include "FuzzTargets.h"

#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/StoreError.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace torvel::fuzz {
namespace {

// One folder for the whole run, made on first use and removed at exit; the
// file in it is rewritten for each input.
class StoreFuzzFolder {
public:
    StoreFuzzFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "torvel-store-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            std::abort();
        m_path = pattern;
    }
    ~StoreFuzzFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    StoreFuzzFolder(const StoreFuzzFolder&) = delete;
    StoreFuzzFolder& operator=(const StoreFuzzFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& storeFuzzFolder()
{
    static const StoreFuzzFolder folder;
    return folder.path();
}

void useStoreFuzzFile(const std::filesystem::path& file)
{
    PreferenceStore store(file);
    for (const PrefEntry& entry : store.entries())
        store.get(entry.key);
    store.getInt("Money");
    store.setInt("Money", 1);
    store.deleteKey("Money");
}

} // namespace

int store(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path file = storeFuzzFolder() / PreferenceStore::fileName;
    std::error_code ignored;
    std::filesystem::remove(file.string() + "-journal", ignored);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    try {
        useStoreFuzzFile(file);
    } catch (const StoreError&) {
    }
    return 0;
}

} // namespace torvel::fuzz
