#pragma once
// The one layout of our JSON data files, so a diff of a scene shows what
// changed and not how an editor happened to indent it: two spaces per level,
// every object member and every element of a list of objects or lists on its
// own line, a list of plain values (a position, a colour, layer names) on one
// line as [0, 2.75, 0], keys in the order the file gives them, UTF-8 kept as
// it is, and a newline at the end. The data check of the test suite and
// `torvel data-format` both go through `format`, so they cannot disagree.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace torvel {

struct DataStyleFault {
    int line = 0;          // 1-based line of the file
    std::string expected;  // what that line holds in the house style, empty past the end
};

class DataStyle {
public:
    static std::string format(const nlohmann::ordered_json& document);
    // Throws nlohmann::json::parse_error for text that is not JSON.
    static std::string format(const std::string& text);
    // The first line where `text` leaves the house style; empty when it keeps it.
    static std::optional<DataStyleFault> firstFault(const std::string& text);
};

} // namespace torvel
