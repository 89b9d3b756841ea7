// Every JSON file the game ships keeps the house style, so a diff of data shows
// only what changed. A file out of style is named with its first offending line
// and the command that lays it out again.
#include "platform/core/DataStyle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace torvel {
namespace {

TEST(DataFilesStyleTest, EveryShippedJsonFileIsInTheHouseStyle)
{
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TORVEL_SOURCE_DATA_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        ++checked;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto relative = std::filesystem::relative(entry.path(), TORVEL_SOURCE_DATA_DIR).string();
        if (const auto fault = DataStyle::firstFault(text.str()))
            ADD_FAILURE() << "data/" << relative << ":" << fault->line << ": not in the house style"
                          << (fault->expected.empty() ? "" : "; expected: " + fault->expected)
                          << " (torvel data-format data/" << relative << " lays it out)";
    }
    EXPECT_GT(checked, 0) << "no data files found under " << TORVEL_SOURCE_DATA_DIR;
}

} // namespace
} // namespace torvel
