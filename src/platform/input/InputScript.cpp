#include "platform/input/InputScript.h"

#include "platform/input/InputScriptError.h"
#include "platform/input/TouchControlNames.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace torvel {
namespace {

std::vector<std::string_view> splitWords(std::string_view line)
{
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos)
            break;
        std::size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string_view::npos)
            end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

template <class T>
bool parseNumber(std::string_view word, T& out)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

class LineParser {
public:
    LineParser(const std::string& source, int line) : m_source(source), m_line(line) {}

    InputScriptEvent parse(const std::vector<std::string_view>& words) const
    {
        InputScriptEvent event;
        event.line = m_line;
        if (!parseNumber(words[0], event.time) || event.time < 0.0)
            fail("time '" + std::string(words[0]) + "' is not a number of seconds at or above 0");
        if (words.size() < 3)
            fail("expected '<time> axis <name> <x> <y>', '<time> down <button>' or '<time> up <button>'");
        const std::string_view verb = words[1];
        event.name = std::string(words[2]);
        if (verb == InputScript::kAxisWord)
            return parseAxis(words, std::move(event));
        if (verb != InputScript::kDownWord && verb != InputScript::kUpWord)
            fail("unknown event '" + std::string(verb) + "' (axis, down or up)");
        event.kind = verb == InputScript::kDownWord ? InputScriptEvent::Kind::Down : InputScriptEvent::Kind::Up;
        if (words.size() != 3)
            fail("a button event takes one name");
        if (!touch::isButton(event.name))
            fail("unknown button '" + event.name + "'");
        return event;
    }

    [[noreturn]] void fail(const std::string& what) const { throw InputScriptError(m_source, m_line, what); }

private:
    InputScriptEvent parseAxis(const std::vector<std::string_view>& words, InputScriptEvent event) const
    {
        event.kind = InputScriptEvent::Kind::Axis;
        if (!touch::isAxis(event.name))
            fail("unknown axis '" + event.name + "' (Joystick or Touchpad)");
        if (words.size() != 5)
            fail("an axis event takes a name and two numbers");
        if (!parseNumber(words[3], event.value.x) || !parseNumber(words[4], event.value.y))
            fail("axis value '" + std::string(words[3]) + " " + std::string(words[4]) + "' is not two numbers");
        return event;
    }

    const std::string& m_source;
    int m_line;
};

template <class T>
std::string shortest(T value)
{
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string("0");
}

} // namespace

InputScript InputScript::fromFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw InputScriptError(file.string(), 0, "cannot open the input script");
    std::ostringstream text;
    text << in.rdbuf();
    return fromText(text.str(), file.string());
}

InputScript InputScript::fromText(std::string_view text, const std::string& sourceName)
{
    InputScript script;
    int lineNumber = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const auto words = splitWords(line);
        if (words.empty())
            continue;
        const LineParser parser(sourceName, lineNumber);
        InputScriptEvent event = parser.parse(words);
        // Order within one time matters (a press before its release), so the
        // file's order is kept and a step back in time is a mistake, not a sort.
        if (!script.m_events.empty() && event.time < script.m_events.back().time)
            parser.fail("time " + std::string(words[0]) + " is before the line above");
        script.m_events.push_back(std::move(event));
    }
    return script;
}

std::string InputScript::formatNumber(double value) { return shortest(value); }
std::string InputScript::formatNumber(float value) { return shortest(value); }

std::string InputScript::formatEvent(const InputScriptEvent& event)
{
    std::string line = formatNumber(event.time) + " ";
    switch (event.kind) {
    case InputScriptEvent::Kind::Axis:
        return line + std::string(kAxisWord) + " " + event.name + " " + formatNumber(event.value.x) + " " +
               formatNumber(event.value.y);
    case InputScriptEvent::Kind::Down:
        return line + std::string(kDownWord) + " " + event.name;
    case InputScriptEvent::Kind::Up:
        return line + std::string(kUpWord) + " " + event.name;
    }
    return line;
}

} // namespace torvel
