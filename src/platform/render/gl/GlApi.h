/*
 * Keeps the GL functions in one list macro that is expanded twice: here into the pointer members
 * of GlApi, and in load into the code that looks each one up and checks it. The two expansions
 * therefore cannot drift apart. The rest of the renderer reaches the pointers through gl(), which
 * hands out the same object each time. load has to run before any call through a member, because
 * until then the members are null.
 */
#pragma once
// The OpenGL 3.3 core entry points the renderer and the screenshot use, loaded
// once through the window's loader (SDL_GL_GetProcAddress) after a context is
// current. Only what we call is listed; add a line to the list to use more.
#include <GL/glcorearb.h>

namespace torvel {

// Each row pairs a pointer type from glcorearb.h with the function's name without its gl prefix.
// The row for Clear becomes the member Clear of type PFNGLCLEARPROC, and load asks the loader for
// "glClear", so the spelling must match GL's exactly. The cast in load accepts any pairing: a row
// with another function's type still compiles but calls through the wrong signature. Each row
// except the last needs its trailing backslash, and a // comment inside the list would swallow the
// rows after it, since lines are joined before comments are removed.
#define TORVEL_GL_FUNCTIONS(X)                                                    \
    X(PFNGLGETSTRINGPROC, GetString)                                              \
    X(PFNGLGETERRORPROC, GetError)                                                \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                          \
    X(PFNGLVIEWPORTPROC, Viewport)                                                \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                            \
    X(PFNGLCLEARPROC, Clear)                                                      \
    X(PFNGLENABLEPROC, Enable)                                                    \
    X(PFNGLDISABLEPROC, Disable)                                                  \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                              \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                              \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                              \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                      \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                            \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                          \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                            \
    X(PFNGLDRAWBUFFERPROC, DrawBuffer)                                            \
    X(PFNGLFINISHPROC, Finish)                                                    \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                        \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                            \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, DrawElementsInstanced)                      \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)                          \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                          \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                    \
    X(PFNGLCREATESHADERPROC, CreateShader)                                        \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                        \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                      \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                          \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                        \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                      \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                        \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                          \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                        \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                              \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                      \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                            \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                            \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                              \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                              \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                            \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                            \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                  \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                  \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                            \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                            \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                            \
    X(PFNGLBUFFERDATAPROC, BufferData)                                            \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                          \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                  \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                  \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                  \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                        \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                    \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                            \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                          \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                            \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                      \
    X(PFNGLTEXPARAMETERFVPROC, TexParameterfv)                                    \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                    \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)

// A plain table of pointers, called like functions, as in gl().Clear(mask). It owns no GL objects,
// so copying it copies only addresses and the loaded flag.
struct GlApi {
// The null default is what an entry holds before load; load then overwrites it with the loader's
// answer, which is null again if the function is absent.
#define TORVEL_GL_MEMBER(type, name) type name = nullptr;
    // No semicolon follows because the member macro supplies one for each row.
    TORVEL_GL_FUNCTIONS(TORVEL_GL_MEMBER)
#undef TORVEL_GL_MEMBER

    using Loader = void* (*)(const char* name);
    // False, with the missing name logged, when any entry point is absent.
    bool load(Loader loader);
    // True only after a load that found each listed function. After a partial load it is false
    // even though the entries that were found are already set.
    bool loaded() const { return m_loaded; }

private:
    // Written at the end of each load, so a later failing load turns it back to false.
    bool m_loaded = false;
};

// The process's one set of entry points (there is one GL context).
GlApi& gl();

} // namespace torvel
