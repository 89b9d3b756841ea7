// The log file: every level lands in it, and each run's opening keeps the
// files of the two runs before it, dropping older ones.
#include "platform/core/Log.h"
#include "platform/core/LogFile.h"
#include "support/TempStoreDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace torvel::test {
namespace {

// Gives an empty string if the file cannot be opened, so a check that some text is absent means
// little without another that finds text in the same file.
std::string readLogFileTestText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(LogFile, KeepsTheLastThreeRunsWithEveryLevel)
{
    TempStoreDir dir;
    const auto file = dir.path() / "state" / LogFile::kFileName;
    Log::setQuiet(true);
    // Four runs are one more than is kept, so the first must drop out. Each LogFile is destroyed
    // at the end of its pass, before the next one opens the same path.
    for (const char* run : {"one", "two", "three", "four"}) {
        const LogFile log(file);
        ASSERT_TRUE(log.isOpen());
        Log::info(std::string("run ") + run);
        Log::error("trouble", "here");
    }
    Log::setQuiet(false);
    // No LogFile is alive by now, so this line must not reach the last run's file.
    Log::info("after the file closed");

    EXPECT_NE(readLogFileTestText(file).find("[info] run four"), std::string::npos);
    EXPECT_NE(readLogFileTestText(file).find("[error] trouble (here)"), std::string::npos);
    EXPECT_NE(readLogFileTestText(file.string() + ".1").find("run three"), std::string::npos);
    EXPECT_NE(readLogFileTestText(file.string() + ".2").find("run two"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".3"));
    EXPECT_EQ(readLogFileTestText(file).find("after the file closed"), std::string::npos);
}

TEST(LogFile, ALogThatIsNoPlainFileIsNeverMoved)
{
    TempStoreDir dir;
    const auto fifo = dir.path() / "log.pipe";
    // A FIFO is checked by type and never read here: opening one to read blocks until a writer
    // appears.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    LogFile::rotate(fifo);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_FALSE(std::filesystem::exists(fifo.string() + ".1"));
}

} // namespace
} // namespace torvel::test
