#include "platform/core/DataStyle.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

TEST(DataStyleTest, FormatLaysOutEachKindOfValue)
{
    const struct {
        const char* given;
        const char* styled;
    } cases[] = {
        // Member order is the file's, not sorted.
        {R"({"name":"Shop","layer":"Building"})", "{\n  \"name\": \"Shop\",\n  \"layer\": \"Building\"\n}\n"},
        // Plain lists stay on one line; lists of objects or lists open up.
        {R"({"position":[0,2.75,-1e-05],"tags":["a","b"]})",
         "{\n  \"position\": [0, 2.75, -1e-05],\n  \"tags\": [\"a\", \"b\"]\n}\n"},
        {R"([{"type":"A"},[1,2]])", "[\n  {\n    \"type\": \"A\"\n  },\n  [1, 2]\n]\n"},
        {R"({"fields":{},"children":[]})", "{\n  \"fields\": {},\n  \"children\": []\n}\n"},
        // Whole numbers stay whole and decimals keep their point; text stays UTF-8.
        {R"({"count":3,"gain":1.0,"line":"いらっしゃい"})",
         "{\n  \"count\": 3,\n  \"gain\": 1.0,\n  \"line\": \"いらっしゃい\"\n}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DataStyle::format(std::string(c.given)), c.styled) << c.given;
        EXPECT_FALSE(DataStyle::firstFault(c.styled).has_value()) << c.styled;
    }
}

TEST(DataStyleTest, FirstFaultNamesTheFirstLineOutOfStyle)
{
    const struct {
        const char* text;
        int line;
        const char* expected;
    } cases[] = {
        {"{\n  \"a\": 1,\n   \"b\": 2\n}\n", 3, "  \"b\": 2"},
        {"{\n  \"p\": [\n    1,\n    2\n  ]\n}\n", 2, "  \"p\": [1, 2]"},
        {"{\n  \"a\": 1\n}", 3, ""},       // no newline at the end
        {"{\n  \"a\": 1\n}\n\n", 4, ""},   // a blank line after the end
        {"{\n  \"a\": 1,\n}\n", 3, ""},    // not JSON: where the parser stopped
    };
    for (const auto& c : cases) {
        const auto fault = DataStyle::firstFault(c.text);
        ASSERT_TRUE(fault.has_value()) << c.text;
        EXPECT_EQ(fault->line, c.line) << c.text;
        EXPECT_EQ(fault->expected, c.expected) << c.text;
    }
}

} // namespace
} // namespace torvel
