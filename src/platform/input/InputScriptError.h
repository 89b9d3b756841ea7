#pragma once
// An input script that cannot be used: names the file, the line (0 when the
// file itself could not be read) and what is wrong with it.
#include <stdexcept>
#include <string>

namespace torvel {

class InputScriptError : public std::runtime_error {
public:
    InputScriptError(std::string file, int line, const std::string& what);

    const std::string& file() const { return m_file; }
    int line() const { return m_line; }

private:
    std::string m_file;
    int m_line;
};

} // namespace torvel
