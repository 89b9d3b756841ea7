/*
 * Turns JSON into the house layout and finds where a text departs from it. write() picks the form
 * of each value and recurses through writeObject() and writeList(), which share writeBlock() for
 * anything spread over several lines; all of them append to one string. firstFault() formats the
 * text it is given and compares the two line by line.
 */
#include "platform/core/DataStyle.h"

#include <algorithm>
#include <sstream>

namespace torvel {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kIndent = 2;

// Compact text on one line. Strict handling makes dump() throw on invalid UTF-8 instead of
// replacing it.
std::string scalarText(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::strict); }

// An empty list counts as plain and comes out as []; a list holding even an empty object does not.
bool isPlainList(const Json& list)
{
    for (const Json& element : list)
        if (element.is_structured())
            return false;
    return true;
}

void write(const Json& value, int depth, std::string& out);

// Needs a count above 0, or the brackets would stand on separate lines with nothing between them;
// empty objects and lists are written elsewhere. At depth 1 the entries get 4 spaces and the
// closing bracket 2.
template <class Each>
void writeBlock(char open, char close, std::size_t count, int depth, std::string& out, Each each)
{
    out += open;
    const std::string inner(static_cast<std::size_t>((depth + 1) * kIndent), ' ');
    for (std::size_t i = 0; i < count; ++i) {
        out += i == 0 ? "\n" : ",\n";
        out += inner;
        each(i);
    }
    out += '\n';
    out.append(static_cast<std::size_t>(depth * kIndent), ' ');
    out += close;
}

void writeObject(const Json& object, int depth, std::string& out)
{
    auto member = object.begin();
    // The index is ignored: the iterator moves along by itself, which relies on writeBlock()
    // calling back once per entry.
    writeBlock('{', '}', object.size(), depth, out, [&](std::size_t) {
        out += scalarText(Json(member.key())) + ": ";
        write(member.value(), depth + 1, out);
        ++member;
    });
}

void writeList(const Json& list, int depth, std::string& out)
{
    if (isPlainList(list)) {
        out += '[';
        for (std::size_t i = 0; i < list.size(); ++i)
            out += (i == 0 ? "" : ", ") + scalarText(list[i]);
        out += ']';
        return;
    }
    writeBlock('[', ']', list.size(), depth, out, [&](std::size_t i) { write(list[i], depth + 1, out); });
}

void write(const Json& value, int depth, std::string& out)
{
    if (value.is_object() && !value.empty())
        writeObject(value, depth, out);
    else if (value.is_array())
        writeList(value, depth, out);
    else
        out += scalarText(value);
}

} // namespace

std::string DataStyle::format(const nlohmann::ordered_json& document)
{
    std::string out;
    write(document, 0, out);
    return out + '\n';
}

std::string DataStyle::format(const std::string& text) { return format(Json::parse(text)); }

std::optional<DataStyleFault> DataStyle::firstFault(const std::string& text)
{
    std::string styled;
    try {
        styled = format(text);
    } catch (const Json::parse_error& error) {
        // The position is held to the text's size so that end stays a valid iterator; the newlines
        // before it give the line.
        const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(error.byte, text.size()));
        return DataStyleFault {1 + static_cast<int>(std::count(text.begin(), end, '\n')), {}};
    }
    std::istringstream given(text);
    std::istringstream wanted(styled);
    std::string a;
    std::string b;
    for (int line = 1;; ++line) {
        const bool hasA = static_cast<bool>(std::getline(given, a));
        const bool hasB = static_cast<bool>(std::getline(wanted, b));
        if (!hasA && !hasB)
            break;
        if (hasA != hasB || a != b)
            return DataStyleFault {line, hasB ? b : std::string()};
    }
    if (text != styled)  // only the final newline differs
        return DataStyleFault {1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')), {}};
    return std::nullopt;
}

} // namespace torvel
