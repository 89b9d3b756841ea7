// Every character the shipped texts write has a glyph in the window's font
// atlas: the common Japanese set alone draws the grab prompt's kanji as "?".
#include "platform/ui/DataTextGlyphs.h"
#include "platform/ui/UiService.h"

#include <gtest/gtest.h>

#include <string>

namespace torvel {
namespace {

char32_t decodeGlyph(const std::string& text, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

TEST(DataTextGlyphs, EveryShippedCharacterHasAGlyph)
{
    const std::string glyphs = DataTextGlyphs::collect(TORVEL_SOURCE_DATA_DIR);
    ASSERT_NE(glyphs.find("掴"), std::string::npos) << "the grab prompt's kanji is gathered";
    EXPECT_EQ(glyphs.find('['), std::string::npos) << "ASCII is in the atlas anyway";

    UiService::Options options;
    options.japaneseFont = true;
    options.extraGlyphs = glyphs;
    UiService ui(options);
    if (!ui.hasJapaneseGlyphs())
        GTEST_SKIP() << "no font with Japanese glyphs on this machine";
    for (std::size_t i = 0; i < glyphs.size();) {
        const char32_t c = decodeGlyph(glyphs, i);
        EXPECT_TRUE(ui.hasGlyph(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
} // namespace torvel
