#pragma once
// Bad content in a data file: says which file, which object path and which
// field, and what is wrong with it.
#include <stdexcept>
#include <string>

namespace torvel {

class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string objectPath, std::string field, std::string what);

    const std::string& file() const { return m_file; }
    const std::string& objectPath() const { return m_objectPath; }
    const std::string& field() const { return m_field; }

private:
    std::string m_file;
    std::string m_objectPath;
    std::string m_field;
};

} // namespace torvel
