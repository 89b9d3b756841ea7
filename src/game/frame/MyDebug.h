#pragma once
// The game's debug logger: passes its lines unchanged to the platform's log at
// the same level, with the scene object the line is about as context.
#include <string_view>

namespace torvel {

class SceneObject;

class MyDebug {
public:
    static void Log(std::string_view message);
    static void Log(std::string_view message, const SceneObject* context);
    static void LogWarning(std::string_view message);
    static void LogWarning(std::string_view message, const SceneObject* context);
    static void LogError(std::string_view message);
    static void LogError(std::string_view message, const SceneObject* context);
};

} // namespace torvel
