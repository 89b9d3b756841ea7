// Command lines and files a player can get wrong, run through the real binary:
// each is refused with the README's exit code and a message that says what is
// wrong, instead of running a different game or reporting success.
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvel {
namespace {

struct RefusedLine {
    std::vector<std::string> args;  // "{dir}" stands for a folder of the test's own
    int exitCode;
    const char* words;
};

void PrintTo(const RefusedLine& c, std::ostream* out)
{
    for (const std::string& arg : c.args)
        *out << arg << ' ';
}

class CommandLineRefusals : public ::testing::TestWithParam<RefusedLine> {
protected:
    test::TempStoreDir m_dir;
};

TEST_P(CommandLineRefusals, ExitWithTheReadmeCodeAndSayWhy)
{
    const RefusedLine& c = GetParam();
    std::vector<std::string> args {"--headless"};
    bool ownDataDir = false;
    for (std::string arg : c.args) {
        ownDataDir = ownDataDir || arg == "--data-dir";
        args.push_back(arg == "{dir}" ? m_dir.path().string() : arg);
    }
    if (!ownDataDir)
        args.insert(args.end(), {"--data-dir", m_dir.path().string()});
    const test::TorvelOutput result = test::runTorvel(args, m_dir.file("stderr.txt"));
    EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
    EXPECT_NE(result.err.find(c.words), std::string::npos) << result.err;
}

const std::string kBadScene = std::string(TORVEL_TEST_DATA_DIR) + "/scenes/TestBadHugeNumber.json";

INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefusals,
    ::testing::Values(
        RefusedLine {{"--seconds", "NaN"}, 1, "finite number"},
        RefusedLine {{"--seconds", "inf"}, 1, "finite number"},
        RefusedLine {{"--seed", "-1"}, 1, "the seed must be a whole number"},
        RefusedLine {{"--seed", "18446744073709551616"}, 1, "the seed must be a whole number"},
        RefusedLine {{"--data-dir", ""}, 1, "must not be empty"},
        RefusedLine {{"--input", "{dir}"}, 2, "is a folder"},
        RefusedLine {{"--input", "/dev/zero"}, 2, "/dev/zero:1: line longer"},
        RefusedLine {{"--scene", "{dir}"}, 2, "is a folder"},
        RefusedLine {{"--scene", kBadScene}, 2, "TestBadHugeNumber.json"},
        RefusedLine {{"--scene", "arena", "--seconds", "0.1", "--summary", "/dev/full"}, 1,
                     "cannot write the summary file /dev/full"},
        RefusedLine {{"--scene", "arena", "--seconds", "0.1", "--record", "/dev/full"}, 1,
                     "cannot write the input recording /dev/full"}));

} // namespace
} // namespace torvel
