/*
 * Builds a keymap error's text as "file: field: what"; an empty field is left out, so a problem
 * with the whole file reads "file: what".
 */
#include "platform/input/KeymapError.h"

namespace torvel {
namespace {

std::string message(const std::string& file, const std::string& field, const std::string& what)
{
    return field.empty() ? file + ": " + what : file + ": " + field + ": " + what;
}

} // namespace

KeymapError::KeymapError(std::string file, std::string field, const std::string& what)
    : std::runtime_error(message(file, field, what)), m_file(std::move(file)), m_field(std::move(field))
{
}

} // namespace torvel
