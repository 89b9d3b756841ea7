/*
 * Checks the Base64 coder in both directions against known pairs, then the decoder alone on
 * malformed text and on text broken into lines.
 */
#include "game/frame/dotnet/Base64.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64Test, MatchesTheStandardVectors)
{
    // The last pair gives its length explicitly because the zero byte would otherwise end the
    // string.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\0", 3), "//4A"},
    };
    for (const auto& [plain, encoded] : vectors) {
        const auto bytes = bytesOf(plain);
        EXPECT_EQ(Base64::encode(bytes), encoded) << encoded;
        EXPECT_EQ(Base64::decode(encoded), bytes) << encoded;
    }
}

TEST(Base64Test, RefusesWhatIsNotBase64)
{
    // Covers short or excess padding, a foreign character, padding in front, data after padding
    // and a non-ASCII byte.
    for (const char* text : {"Zg=", "Zg", "Z===", "Zm9v!A==", "=Zg=", "Zg==Zg==", "Zm9\x80"})
        EXPECT_FALSE(Base64::decode(text).has_value()) << text;
}

TEST(Base64Test, SkipsLineBreaks) { EXPECT_EQ(Base64::decode("Zm9v\r\nYmFy\n"), bytesOf("foobar")); }

} // namespace
} // namespace torvel
