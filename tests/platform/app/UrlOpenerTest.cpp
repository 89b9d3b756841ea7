// Only a plain web address reaches the system's opener, as the one argument
// of its argument vector: nothing a shell or the opener could take for more.
#include "platform/app/UrlOpener.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

TEST(UrlOpener, OnlyAPlainWebAddressIsOpenedAsTheOpenersOneArgument)
{
    const std::pair<const char*, bool> cases[] = {
        {"https://torvel.example.org/torvel2", true},
        {"http://example.org/a?b=c&d=e", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"", false},
    };
    for (const auto& [url, openable] : cases) {
        EXPECT_EQ(UrlOpener::isOpenable(url), openable) << url;
        const std::vector<std::string> expected =
            openable ? std::vector<std::string>{"xdg-open", url} : std::vector<std::string>{};
        EXPECT_EQ(UrlOpener::command(url), expected) << url;
    }
    EXPECT_FALSE(UrlOpener::open("file:///etc/passwd"));
}

} // namespace
} // namespace torvel
