#pragma once
// The shaders a material can name, with the properties each one starts with.
// The set is fixed and built in; the GL backend picks its program by kind, so
// data can name a shader ("Skybox/Procedural") without knowing how it is drawn.
#include "platform/core/Math.h"

#include <map>
#include <string>
#include <string_view>

namespace torvel {

enum class ShaderKind { Lit, Unlit, ProceduralSky, Particle };

struct Shader {
    std::string name;
    ShaderKind kind = ShaderKind::Lit;
    std::map<std::string, Vec4, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;

    // Nothing for a name that is not built in.
    static const Shader* find(std::string_view name);
    static const Shader& standard();
};

// Property names shared by the shaders, the renderer and game code.
namespace MaterialProperty {
inline constexpr const char* kColor = "_Color";
inline constexpr const char* kMainTex = "_MainTex";
inline constexpr const char* kSunSize = "_SunSize";
inline constexpr const char* kAtmosphereThickness = "_AtmosphereThickness";
inline constexpr const char* kSkyTint = "_SkyTint";
inline constexpr const char* kGroundColor = "_GroundColor";
inline constexpr const char* kExposure = "_Exposure";
} // namespace MaterialProperty

inline constexpr const char* kProceduralSkyShader = "Skybox/Procedural";

} // namespace torvel
