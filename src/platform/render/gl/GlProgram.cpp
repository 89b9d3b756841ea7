/*
 * Compiles and links a vertex and fragment shader pair, then sets uniforms through a cache of
 * locations. build replaces the held program only once the new one has linked, so a failed rebuild
 * leaves the previous one usable. Call use before set, because the uniform calls act on the
 * program currently in use.
 */
#include "platform/render/gl/GlProgram.h"

#include "platform/core/Log.h"

#include <glm/gtc/type_ptr.hpp>

#include <string>
#include <vector>

namespace torvel {
namespace {

// Returns 0 on failure, a name GL never gives a shader; the caller owns any other result.
GLuint compile(GLenum stage, const char* source, const char* name)
{
    GlApi& g = gl();
    const GLuint shader = g.CreateShader(stage);
    g.ShaderSource(shader, 1, &source, nullptr);
    g.CompileShader(shader);
    GLint ok = GL_FALSE;
    g.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE)
        return shader;
    std::vector<char> log(4096, '\0');
    g.GetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    Log::error(std::string("shader ") + name + " does not compile: " + log.data());
    g.DeleteShader(shader);
    return 0;
}

} // namespace

GlProgram::~GlProgram() { release(); }

void GlProgram::release()
{
    if (m_program != 0)
        gl().DeleteProgram(m_program);
    m_program = 0;
    // Locations belong to one linked program. They are cleared even when m_program is 0, because
    // abandon leaves them behind.
    m_locations.clear();
}

bool GlProgram::build(const char* name, const char* vertexSource, const char* fragmentSource)
{
    GlApi& g = gl();
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name);
    // Both stages are compiled before this test, so one attempt logs the errors of both.
    if (vs == 0 || fs == 0) {
        if (vs)
            g.DeleteShader(vs);
        if (fs)
            g.DeleteShader(fs);
        return false;
    }
    const GLuint program = g.CreateProgram();
    g.AttachShader(program, vs);
    g.AttachShader(program, fs);
    g.LinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program, so neither
    // outcome of the link leaks them.
    g.DeleteShader(vs);
    g.DeleteShader(fs);
    GLint ok = GL_FALSE;
    g.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::vector<char> log(4096, '\0');
        g.GetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
        Log::error(std::string("shader ") + name + " does not link: " + log.data());
        g.DeleteProgram(program);
        return false;
    }
    release();
    m_program = program;
    return true;
}

void GlProgram::use() const { gl().UseProgram(m_program); }

GLint GlProgram::location(const char* uniform)
{
    // A missing uniform is cached too, as -1, which GL silently ignores when setting.
    auto it = m_locations.find(uniform);
    if (it == m_locations.end())
        it = m_locations.emplace(uniform, gl().GetUniformLocation(m_program, uniform)).first;
    return it->second;
}

void GlProgram::set(const char* uniform, int value) { gl().Uniform1i(location(uniform), value); }
void GlProgram::set(const char* uniform, float value) { gl().Uniform1f(location(uniform), value); }
void GlProgram::set(const char* uniform, const Vec3& value) { gl().Uniform3fv(location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::set(const char* uniform, const Vec4& value) { gl().Uniform4fv(location(uniform), 1, glm::value_ptr(value)); }
void GlProgram::set(const char* uniform, const Mat4& value)
{
    // GL_FALSE means no transpose: glm already stores matrices by column, as GL expects.
    gl().UniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

} // namespace torvel
