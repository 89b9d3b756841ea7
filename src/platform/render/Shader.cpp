/*
 * Keeps the built-in shaders in one table and finds them by exact name. The table is a
 * function-local static, built on first use, so the pointers and references handed out stay valid
 * while the program runs.
 */
#include "platform/render/Shader.h"

#include <array>

namespace torvel {
namespace {

using namespace MaterialProperty;

const std::array<Shader, 5>& builtIns()
{
    static const std::array<Shader, 5> shaders{{
        {"Standard", ShaderKind::Lit, {{kColor, Vec4(1.0f)}}, {}},
        {"Unlit/Color", ShaderKind::Unlit, {{kColor, Vec4(1.0f)}}, {}},
        {"Unlit/Transparent", ShaderKind::Unlit, {{kColor, Vec4(1.0f)}}, {}},
        {"Particles/Standard Unlit", ShaderKind::Particle, {{kColor, Vec4(1.0f)}}, {}},
        {kProceduralSkyShader,
         ShaderKind::ProceduralSky,
         {{kSkyTint, Vec4(0.5f, 0.5f, 0.5f, 1.0f)}, {kGroundColor, Vec4(0.369f, 0.349f, 0.341f, 1.0f)}},
         {{kSunSize, 0.04f}, {kAtmosphereThickness, 1.0f}, {kExposure, 1.3f}}},
    }};
    return shaders;
}

} // namespace

const Shader* Shader::find(std::string_view name)
{
    for (const Shader& s : builtIns())
        if (s.name == name)
            return &s;
    return nullptr;
}

// Fetched by position, so "Standard" must stay the first entry of the table.
const Shader& Shader::standard() { return builtIns()[0]; }

} // namespace torvel
