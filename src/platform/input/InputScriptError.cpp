/*
 * Puts the place before the problem, as in "tap.txt:12: what"; a line of 0 or less is left out,
 * giving "tap.txt: what".
 */
#include "platform/input/InputScriptError.h"

namespace torvel {
namespace {

std::string message(const std::string& file, int line, const std::string& what)
{
    return line > 0 ? file + ":" + std::to_string(line) + ": " + what : file + ": " + what;
}

} // namespace

InputScriptError::InputScriptError(std::string file, int line, const std::string& what)
    : std::runtime_error(message(file, line, what)), m_file(std::move(file)), m_line(line)
{
}

} // namespace torvel
