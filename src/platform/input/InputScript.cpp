/*
 * Reads input scripts into a list of timed events and a list of frame steps, and formats single
 * lines in the same syntax. fromFile and fromText cut their source into lines and pass each to
 * addLine, which drops comments, splits the words and has a LineParser check them. The reading
 * function owns the last time seen and carries it from line to line, so order is checked over the
 * whole script. A bad line throws InputScriptError, so the caller gets a complete script or none.
 */
#include "platform/input/InputScript.h"

#include "platform/input/InputScriptError.h"
#include "platform/input/TouchControlNames.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace torvel {
namespace {

// The words are views into the line and are valid only as long as its text. Counting \r as a blank
// lets files with Windows line ends parse.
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

// The whole word must be a number: "1.5x" fails because from_chars stops before the x. It does
// parse "inf" and "nan", so isfinite turns those away.
template <class T>
bool parseNumber(std::string_view word, T& out)
{
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Checks the words of one line, which must not be empty. Call time first: it makes sure there are
// at least three words, and the other methods index the second and third without checking. It
// holds references to the source name and the words, so it must not outlive them.
class LineParser {
public:
    LineParser(const std::string& source, int line, const std::vector<std::string_view>& words)
        : m_source(source), m_line(line), m_words(words)
    {
    }

    double time() const
    {
        double time = 0.0;
        if (!parseNumber(m_words[0], time) || time < 0.0)
            fail("time '" + std::string(m_words[0]) + "' is not a number of seconds at or above 0");
        if (m_words.size() < 3)
            fail("expected '<time> axis <name> <x> <y>', '<time> down <button>', '<time> up <button>' or "
                 "'<time> step <seconds>'");
        return time;
    }

    bool isStep() const { return m_words[1] == InputScript::kStepWord; }

    float step() const
    {
        float step = 0.0f;
        if (m_words.size() != 3)
            fail("a step takes one number of seconds");
        if (!parseNumber(m_words[2], step) || step < 0.0f)
            fail("step '" + std::string(m_words[2]) + "' is not a number of seconds at or above 0");
        return step;
    }

    InputScriptEvent event(double time) const
    {
        InputScriptEvent event;
        event.time = time;
        event.line = m_line;
        const std::string_view verb = m_words[1];
        event.name = std::string(m_words[2]);
        // An axis line has its own word count, so it leaves before the check for three words
        // below.
        if (verb == InputScript::kAxisWord)
            return parseAxis(std::move(event));
        if (verb != InputScript::kDownWord && verb != InputScript::kUpWord)
            fail("unknown event '" + std::string(verb) + "' (axis, down, up or step)");
        event.kind = verb == InputScript::kDownWord ? InputScriptEvent::Kind::Down : InputScriptEvent::Kind::Up;
        if (m_words.size() != 3)
            fail("a button event takes one name");
        if (!touch::isButton(event.name))
            fail("unknown button '" + event.name + "'");
        return event;
    }

    [[noreturn]] void fail(const std::string& what) const { throw InputScriptError(m_source, m_line, what); }

private:
    InputScriptEvent parseAxis(InputScriptEvent event) const
    {
        event.kind = InputScriptEvent::Kind::Axis;
        if (!touch::isAxis(event.name))
            fail("unknown axis '" + event.name + "' (Joystick or Touchpad)");
        if (m_words.size() != 5)
            fail("an axis event takes a name and two numbers");
        // The values are checked for being finite numbers but not for range.
        if (!parseNumber(m_words[3], event.value.x) || !parseNumber(m_words[4], event.value.y))
            fail("axis value '" + std::string(m_words[3]) + " " + std::string(m_words[4]) + "' is not two numbers");
        return event;
    }

    const std::string& m_source;
    int m_line;
    const std::vector<std::string_view>& m_words;
};

// Without a precision, to_chars writes the fewest digits that read back as the same value, so a
// number survives being written and parsed.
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
    std::error_code error;
    // On some platforms a folder opens like a file and fails only when read, so it is caught here
    // with a clearer message.
    if (std::filesystem::is_directory(file, error))
        throw InputScriptError(file.string(), 0, "is a folder, not an input script");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw InputScriptError(file.string(), 0, "cannot open the input script");
    InputScript script;
    double lastTime = 0.0;
    std::string line;
    // Peeking first means that a newline at the end of the file does not start another line.
    for (int lineNumber = 1; in.peek() != std::char_traits<char>::eof(); ++lineNumber) {
        if (lineNumber > kMaxLines)
            throw InputScriptError(file.string(), lineNumber, "more than " + std::to_string(kMaxLines) + " lines");
        line.clear();
        // Reading by character applies the length limit while the line grows, so a huge file
        // without newlines is refused early. A line of exactly kMaxLineLength characters still
        // passes.
        for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
            if (line.size() == kMaxLineLength)
                throw InputScriptError(file.string(), lineNumber,
                                       "line longer than " + std::to_string(kMaxLineLength) + " characters");
            line.push_back(static_cast<char>(c));
        }
        script.addLine(line, lineNumber, file.string(), lastTime);
    }
    // Reaching the end sets the eof and fail bits as a matter of course, so only bad points to a
    // read error.
    if (in.bad())
        throw InputScriptError(file.string(), 0, "cannot be read");
    return script;
}

InputScript InputScript::fromText(std::string_view text, const std::string& sourceName)
{
    InputScript script;
    double lastTime = 0.0;
    int lineNumber = 0;
    std::size_t at = 0;
    // Text that ends in a newline yields one more empty line, which addLine ignores. The last step
    // puts at beyond size and ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos)
            end = text.size();
        script.addLine(text.substr(at, end - at), ++lineNumber, sourceName, lastTime);
        at = end + 1;
    }
    return script;
}

void InputScript::addLine(std::string_view line, int lineNumber, const std::string& sourceName, double& lastTime)
{
    // A # starts a comment anywhere in the line, so "1.5 down punchBtn # jab" keeps its event.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    const auto words = splitWords(line);
    if (words.empty())
        return;
    const LineParser parser(sourceName, lineNumber, words);
    const double time = parser.time();
    // Order within one time matters (a press before its release), so the
    // file's order is kept and a step back in time is a mistake, not a sort.
    if (time < lastTime)
        parser.fail("time " + std::string(words[0]) + " is before the line above");
    lastTime = time;
    // A step's time takes part in the order check but is not stored; only its length is kept.
    if (parser.isStep())
        m_steps.push_back(parser.step());
    else
        m_events.push_back(parser.event(time));
}

// Summing in double keeps rounding errors from building up over a long run of float steps.
double InputScript::stepsDuration() const
{
    double sum = 0.0;
    for (float step : m_steps)
        sum += static_cast<double>(step);
    return sum;
}

// The float overload matters: 0.1f is written as "0.1", but widened to double it would become
// "0.10000000149011612".
std::string InputScript::formatNumber(double value) { return shortest(value); }
std::string InputScript::formatNumber(float value) { return shortest(value); }

// Writes the word order that LineParser expects. The name is not checked here, so an unknown one
// is refused only when the line is read back.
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

std::string InputScript::formatStep(double time, float step)
{
    return formatNumber(time) + " " + std::string(kStepWord) + " " + formatNumber(step);
}

} // namespace torvel
