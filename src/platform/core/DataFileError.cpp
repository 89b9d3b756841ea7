/*
 * Builds the whole message once, at construction: `file: field "x": what`, or `file: what` when
 * the field is empty.
 */
#include "platform/core/DataFileError.h"

namespace torvel {
namespace {

std::string describe(const std::string& file, const std::string& field, const std::string& what)
{
    if (field.empty())
        return file + ": " + what;
    return file + ": field \"" + field + "\": " + what;
}

} // namespace

// The base class is initialised first, so describe() reads both strings before they are moved into
// the members.
DataFileError::DataFileError(std::string file, std::string field, const std::string& what)
    : std::runtime_error(describe(file, field, what)), m_file(std::move(file)), m_field(std::move(field))
{
}

} // namespace torvel
