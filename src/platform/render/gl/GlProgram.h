#pragma once
// One linked GLSL program and the locations of its uniforms, looked up once
// by name. Owns the GL program object; needs the context to be current.
#include "platform/core/Math.h"
#include "platform/render/gl/GlApi.h"

#include <map>
#include <string>

namespace torvel {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with the compiler's message logged, when it does not build.
    bool build(const char* name, const char* vertexSource, const char* fragmentSource);
    void release();
    // Forgets the program without deleting it, when the context is gone.
    void abandon() { m_program = 0; }
    bool valid() const { return m_program != 0; }

    void use() const;
    void set(const char* uniform, int value);
    void set(const char* uniform, float value);
    void set(const char* uniform, const Vec3& value);
    void set(const char* uniform, const Vec4& value);
    void set(const char* uniform, const Mat4& value);

private:
    GLint location(const char* uniform);

    GLuint m_program = 0;
    std::map<std::string, GLint, std::less<>> m_locations;
};

} // namespace torvel
