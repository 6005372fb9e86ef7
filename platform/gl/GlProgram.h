#pragma once
// A linked GLSL program and its uniform locations. Compile and link failures come back
// as text (with the driver's log), never as a half-made program.
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/core/Color.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Vector.h"

namespace quarry {

class GlProgram {
public:
    /// Builds a program from vertex and fragment source (each without the #version line,
    /// which is added, followed by `defines`). Null with `error` set on failure.
    static std::unique_ptr<GlProgram> Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                                            std::string* error, std::string_view defines = {});
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(program_); }
    GLuint id() const { return program_; }
    /// Location of a uniform (-1 when the compiler removed it; setting -1 does nothing).
    GLint Uniform(const char* name);

    void Set(const char* name, int v) { glUniform1i(Uniform(name), v); }
    void Set(const char* name, float v) { glUniform1f(Uniform(name), v); }
    void Set(const char* name, Vector2 v) { glUniform2f(Uniform(name), v.x, v.y); }
    void Set(const char* name, Vector3 v) { glUniform3f(Uniform(name), v.x, v.y, v.z); }
    void Set(const char* name, Vector4 v) { glUniform4f(Uniform(name), v.x, v.y, v.z, v.w); }
    void Set(const char* name, Color c) { glUniform4f(Uniform(name), c.r, c.g, c.b, c.a); }
    void Set(const char* name, const Matrix4x4& m) { glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, m.data()); }

private:
    explicit GlProgram(GLuint program) : program_(program) {}
    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace quarry
