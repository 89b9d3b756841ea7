#pragma once
// A data file (recipe, keymap, ...) that cannot be used: names the file, the
// field as a path such as "sounds[2].layers[0].wave", and what is wrong. Each
// kind of file has its own subclass, so callers can tell them apart.
#include <stdexcept>
#include <string>

namespace torvel {

class DataFileError : public std::runtime_error {
public:
    DataFileError(std::string file, std::string field, const std::string& what);

    const std::string& file() const { return m_file; }
    const std::string& field() const { return m_field; }

private:
    std::string m_file;
    std::string m_field;
};

} // namespace torvel
