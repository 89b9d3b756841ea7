/*
 * Converts bytes to padded Base64 text and back. Encoding takes three bytes at a time as four
 * characters; decoding drops whitespace, checks the length, then rebuilds the bytes through a
 * reverse table. Malformed text gives nullopt, while empty text gives an empty vector.
 */
#include "game/frame/dotnet/Base64.h"

#include <array>

namespace torvel {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> makeDecodeTable()
{
    std::array<std::int8_t, 256> table {};
    // Characters outside the alphabet stay at -1, which decode takes as an error.
    table.fill(-1);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

constexpr auto kDecodeTable = makeDecodeTable();

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string Base64::encode(std::span<const std::uint8_t> bytes)
{
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t left = bytes.size() - i;
        // Missing bytes count as zero: the single byte 77 gives indices 19 and 16, then two
        // padding signs, so "TQ==".
        const std::uint32_t chunk = (std::uint32_t {bytes[i]} << 16)
            | (left > 1 ? std::uint32_t {bytes[i + 1]} << 8 : 0u) | (left > 2 ? std::uint32_t {bytes[i + 2]} : 0u);
        text += kAlphabet[(chunk >> 18) & 63];
        text += kAlphabet[(chunk >> 12) & 63];
        text += left > 1 ? kAlphabet[(chunk >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[chunk & 63] : '=';
    }
    return text;
}

std::optional<std::vector<std::uint8_t>> Base64::decode(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!isSpace(c))
            compact += c;
    if (compact.size() % 4 != 0)
        return std::nullopt;
    std::size_t padding = 0;
    // At most two signs count as padding; any other "=" reaches the table and is rejected.
    while (padding < 2 && padding < compact.size() && compact[compact.size() - 1 - padding] == '=')
        ++padding;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(compact.size() / 4 * 3);
    std::uint32_t chunk = 0;
    for (std::size_t i = 0; i < compact.size() - padding; ++i) {
        const std::int8_t sextet = kDecodeTable[static_cast<unsigned char>(compact[i])];
        if (sextet < 0)
            return std::nullopt;
        chunk = (chunk << 6) | static_cast<std::uint32_t>(sextet);
        if (i % 4 == 3) {
            bytes.push_back(static_cast<std::uint8_t>(chunk >> 16));
            bytes.push_back(static_cast<std::uint8_t>(chunk >> 8));
            bytes.push_back(static_cast<std::uint8_t>(chunk));
            chunk = 0;
        }
    }
    // Three characters hold 18 bits, the last two unused: "TWE=" gives 79236, and the shifts by 10
    // and 2 yield 77 and 97.
    if (padding == 1) {
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 10));
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 2));
    } else if (padding == 2) {
        // Two characters hold 12 bits, the last four unused: "TQ==" gives 1232, and 1232 >> 4 is
        // 77.
        bytes.push_back(static_cast<std::uint8_t>(chunk >> 4));
    }
    return bytes;
}

} // namespace torvel
