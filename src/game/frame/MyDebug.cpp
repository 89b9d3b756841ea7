/*
 * Funnels each logging overload through one helper that adds the level and turns the context
 * object into text for the platform log. The overloads without a context pass null.
 */
#include "game/frame/MyDebug.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace torvel {
namespace {

void write(LogLevel level, std::string_view message, const SceneObject* context)
{
    // The object is reduced to its path at once, and a null context becomes an empty path.
    torvel::Log::write(level, message, context ? context->path() : std::string());
}

} // namespace

void MyDebug::Log(std::string_view message) { write(LogLevel::Info, message, nullptr); }
void MyDebug::Log(std::string_view message, const SceneObject* context) { write(LogLevel::Info, message, context); }
void MyDebug::LogWarning(std::string_view message) { write(LogLevel::Warning, message, nullptr); }
void MyDebug::LogWarning(std::string_view message, const SceneObject* context)
{
    write(LogLevel::Warning, message, context);
}
void MyDebug::LogError(std::string_view message) { write(LogLevel::Error, message, nullptr); }
void MyDebug::LogError(std::string_view message, const SceneObject* context)
{
    write(LogLevel::Error, message, context);
}

} // namespace torvel
