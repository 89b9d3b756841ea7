#include "platform/render/gl/GlShaderSources.h"

namespace torvel::glsl {

const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLightSpace;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(transpose(inverse(uModel))) * aNormal;
    vLightSpace = uLightViewProjection * world;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

const char* const kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLightSpace;
in vec4 vColor;
uniform vec4 uColor;
uniform int uLit;
uniform int uVertexColor;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform int uShadows;
uniform float uShadowStrength;
uniform sampler2D uShadowMap;
uniform int uFog;
uniform float uFogDensity;
uniform vec3 uFogColor;
out vec4 fragColor;

float sunVisibility(vec3 normal)
{
    if (uShadows == 0)
        return 1.0;
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.z > 1.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0)
        return 1.0;
    float bias = max(0.0025 * (1.0 - dot(normal, -uSunDirection)), 0.0008);
    vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += p.z - bias <= texture(uShadowMap, p.xy + vec2(x, y) * texel).r ? 1.0 : 0.0;
    return mix(1.0, lit / 9.0, uShadowStrength);
}

void main()
{
    vec4 base = uColor * (uVertexColor == 1 ? vColor : vec4(1.0));
    vec3 colour = base.rgb;
    if (uLit == 1) {
        vec3 n = normalize(vNormal);
        if (dot(n, uCameraPosition - vWorld) < 0.0)
            n = -n;
        float facing = max(dot(n, -uSunDirection), 0.0);
        colour = base.rgb * (uAmbient + uSunLight * facing * sunVisibility(n));
    }
    if (uFog == 1) {
        float d = uFogDensity * length(vWorld - uCameraPosition);
        colour = mix(uFogColor, colour, clamp(exp(-d * d), 0.0, 1.0));
    }
    fragColor = vec4(colour, base.a);
}
)";

const char* const kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPosition, 1.0); }
)";

const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Not a scattering model: a zenith-to-horizon gradient tinted by the sky tint,
// hazier with a thicker atmosphere, the ground colour below the horizon and a
// sun disc, all scaled by the exposure. Default settings give 1:1 colours.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform int uSun;
uniform float uSunSize;
uniform float uAtmosphere;
uniform float uExposure;
uniform vec3 uSkyTint;
uniform vec3 uGroundColor;
out vec4 fragColor;
void main()
{
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    vec3 tint = uSkyTint * 2.0;
    vec3 zenith = vec3(0.20, 0.40, 0.85) * tint;
    vec3 horizon = mix(vec3(0.62, 0.74, 0.92), vec3(0.85, 0.85, 0.85), clamp(uAtmosphere - 1.0, 0.0, 1.0)) * tint;
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 colour = mix(horizon, zenith, pow(up, 0.5 / max(uAtmosphere, 0.05)));
    if (dir.y < 0.0)
        colour = mix(horizon, uGroundColor, clamp(-dir.y * 6.0, 0.0, 1.0));
    if (uSun == 1) {
        float radius = max(uSunSize, 0.0) * 0.35;
        float angle = acos(clamp(dot(dir, -uSunDirection), -1.0, 1.0));
        colour += uSunLight * (1.0 - smoothstep(radius * 0.8, radius, angle));
    }
    fragColor = vec4(clamp(colour * uExposure / 1.3, 0.0, 1.0), 1.0);
}
)";

} // namespace torvel::glsl
