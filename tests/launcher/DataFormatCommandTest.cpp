// `torvel data-format` as a developer runs it: files rewritten in place into
// the house style, a file that is not JSON named with its line and left alone.
#include "platform/core/DataStyle.h"
#include "support/TempStoreDir.h"
#include "support/TorvelProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace torvel {
namespace {

// Binary mode keeps line endings as they are on disk, so the comparison with the broken file's
// original text is exact.
std::string contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DataFormatCommandTest, RewritesFilesInPlaceAndLeavesBrokenOnesAlone)
{
    test::TempStoreDir dir;
    const auto messy = dir.file("messy.json");
    const auto styled = dir.file("styled.json");
    const auto broken = dir.file("broken.json");
    std::ofstream(messy) << R"({"name": "Shop", "position": [ 0,
        2.75, 0 ], "children": [{"name": "Body"}]})";
    // Passing the text through the formatter itself guarantees a file already in style, whatever
    // the style's rules are.
    std::ofstream(styled) << DataStyle::format(std::string(R"({"name": "Sign"})"));
    const std::string brokenText = "{\n  \"name\": \"Door\",\n}\n";
    std::ofstream(broken) << brokenText;

    // The broken file stands between the other two, so the messy one is handled before the
    // failure.
    const auto result = test::runTorvel({"data-format", messy.string(), broken.string(), styled.string()},
                                        dir.file("stderr.txt"));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(DataStyle::firstFault(contents(messy)).has_value()) << contents(messy);
    // Formatting both sides removes layout differences, so this checks that the rewrite kept the
    // content; the line before checks the layout.
    EXPECT_EQ(DataStyle::format(contents(messy)), DataStyle::format(std::string(R"({"name": "Shop",
        "position": [0, 2.75, 0], "children": [{"name": "Body"}]})")));
    EXPECT_EQ(contents(broken), brokenText);
    EXPECT_NE(result.err.find(broken.string() + ":3:"), std::string::npos) << result.err;
    EXPECT_NE(result.out.find(messy.string()), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(styled.string()), std::string::npos) << "an unchanged file is not rewritten";
}

} // namespace
} // namespace torvel
