#pragma once
// A keymap file that cannot be used: names the file, the field (as a path such
// as "buttons.jumpBtn.keys[1]") and what is wrong with it.
#include <stdexcept>
#include <string>

namespace torvel {

class KeymapError : public std::runtime_error {
public:
    KeymapError(std::string file, std::string field, const std::string& what);

    const std::string& file() const { return m_file; }
    const std::string& field() const { return m_field; }

private:
    std::string m_file;
    std::string m_field;
};

} // namespace torvel
