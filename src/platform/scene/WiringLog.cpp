/*
 * Records failed lookups as strings, so the log does not depend on the components staying alive,
 * and lists them in the order they were reported.
 */
#include "platform/scene/WiringLog.h"

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace torvel {

void WiringLog::unresolved(const Component& who, std::string lookup)
{
    m_misses.push_back(Miss{who.typeName(), who.object().path(), std::move(lookup)});
}

std::string WiringLog::describe() const
{
    std::string lines;
    for (const Miss& miss : m_misses)
        lines += miss.component + " on " + miss.object + ": " + miss.lookup + "\n";
    return lines;
}

} // namespace torvel
