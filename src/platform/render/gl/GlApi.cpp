/*
 * Fills one shared table of GL function pointers by expanding the header's list into a loader call
 * per entry.
 */
#include "platform/render/gl/GlApi.h"

#include "platform/core/Log.h"

#include <string>

namespace torvel {

bool GlApi::load(Loader loader)
{
    bool complete = true;
// A missing entry does not stop the loading, so one run logs the name of each absent function.
#define TORVEL_GL_LOAD(type, name)                                         \
    name = reinterpret_cast<type>(loader("gl" #name));                     \
    if (!name) {                                                           \
        Log::error(std::string("OpenGL entry point missing: gl") + #name); \
        complete = false;                                                  \
    }
    TORVEL_GL_FUNCTIONS(TORVEL_GL_LOAD)
#undef TORVEL_GL_LOAD
    m_loaded = complete;
    return complete;
}

GlApi& gl()
{
    static GlApi api;
    return api;
}

} // namespace torvel
