#pragma once
// GLSL 3.30 sources of the renderer's programs: the surface program (lit or
// unlit, sun shadows, fog, optional vertex colour), the shadow depth pass and
// the procedural sky drawn on a full-screen triangle.
namespace torvel::glsl {

extern const char* const kSurfaceVertex;
extern const char* const kSurfaceFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

} // namespace torvel::glsl
