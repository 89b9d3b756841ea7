#pragma once
// Base64 with the standard alphabet and "=" padding, no line breaks: the text
// form of serialized collections in the preference store.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvel {

class Base64 {
public:
    static std::string encode(std::span<const std::uint8_t> bytes);
    // Empty when the text is not valid Base64. ASCII white space is skipped, as
    // the .NET decoder does, so a text wrapped by hand still reads.
    static std::optional<std::vector<std::uint8_t>> decode(std::string_view text);
};

} // namespace torvel
