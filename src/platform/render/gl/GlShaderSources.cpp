#include "platform/render/gl/GlShaderSources.h"

namespace torvel::glsl {

// Every surface draw is instanced: placement and colour come per instance.
// The normal matrix assumes a rotation times a scale (no shear), which is what
// our transforms make, and spares llvmpipe an inverse per vertex. Textures
// are mapped along the face's main axis in the object's own space, so they
// stay on a moving body: the albedo in metres (tiled every uAlbedoTile), the
// decal once over a unit primitive.
const char* const kSurfaceVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aInstanceColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform int uVertexColor;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vLightSpace;
out vec4 vColor;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec3 vScale;
void main()
{
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 squared = vec3(dot(aModel[0].xyz, aModel[0].xyz), dot(aModel[1].xyz, aModel[1].xyz),
                        dot(aModel[2].xyz, aModel[2].xyz));
    vWorld = world.xyz;
    vNormal = mat3(aModel) * (aNormal / max(squared, vec3(1e-12)));
    vLightSpace = uLightViewProjection * world;
    vColor = aInstanceColor * (uVertexColor == 1 ? aColor : vec4(1.0));
    vLocal = aPosition;
    vLocalNormal = aNormal;
    vScale = sqrt(squared);
    gl_Position = uViewProjection * world;
}
)";

const char* const kSurfaceFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vLightSpace;
in vec4 vColor;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec3 vScale;
uniform int uLit;
uniform vec3 uCameraPosition;
uniform vec3 uAmbient;
uniform vec3 uSunDirection;
uniform vec3 uSunLight;
uniform int uShadows;
uniform float uShadowStrength;
uniform sampler2D uShadowMap;
uniform sampler2D uAlbedo;
uniform sampler2D uDecal;
uniform float uAlbedoTile;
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

vec2 faceCoordinates(vec3 p)
{
    vec3 a = abs(vLocalNormal);
    if (a.x >= a.y && a.x >= a.z)
        return vec2(p.z * sign(vLocalNormal.x), p.y);
    if (a.y >= a.z)
        return vec2(p.x, p.z * sign(vLocalNormal.y));
    return vec2(-p.x * sign(vLocalNormal.z), p.y);
}

void main()
{
    vec4 base = vColor * texture(uAlbedo, faceCoordinates(vLocal * vScale) / uAlbedoTile) *
                texture(uDecal, faceCoordinates(vLocal) + 0.5);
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
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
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
