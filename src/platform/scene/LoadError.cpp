/*
 * Builds the load error's message from file, object, field and cause, leaving out an object or
 * field that is empty.
 */
#include "platform/scene/LoadError.h"

namespace torvel {
namespace {

std::string describe(const std::string& file, const std::string& path, const std::string& field,
                     const std::string& what)
{
    std::string text = file;
    if (!path.empty())
        text += ": object \"" + path + "\"";
    if (!field.empty())
        text += ": field \"" + field + "\"";
    return text + ": " + what;
}

} // namespace

// The base is initialised first, so describe reads the strings before they are moved into the
// members.
LoadError::LoadError(std::string file, std::string objectPath, std::string field, std::string what)
    : std::runtime_error(describe(file, objectPath, field, what)),
      m_file(std::move(file)),
      m_objectPath(std::move(objectPath)),
      m_field(std::move(field))
{
}

} // namespace torvel
