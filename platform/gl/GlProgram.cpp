/*
 * Turns GLSL source into a linked program and finds its uniforms by name. Each stage is compiled
 * on its own; the first step that fails puts the driver's log into the caller's error text,
 * deletes the GL objects made so far and ends the build with null. After a successful link a
 * GlProgram takes over the handle and deletes it in its destructor, so the GL context must still
 * be current then.
 */
#include "platform/gl/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace quarry {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero, so 1 means an empty log.
    if (length <= 1) return "(no log)";
    std::vector<char> text(static_cast<std::size_t>(length));
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compile(GLenum stage, std::string_view source, std::string_view defines, std::string_view name,
               std::string* error) {
    // GLSL wants #version ahead of the defines, and the added newline keeps a last #define from
    // running into the source.
    std::string full = "#version 330 core\n";
    full += defines;
    full += "\n";
    full += source;
    GLuint shader = glCreateShader(stage);
    const char* text = full.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error)
            *error = Concat("shader \"", name, "\" (", stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                            ") does not compile: ", infoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, std::string_view vertex, std::string_view fragment,
                                            std::string* error, std::string_view defines) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, defines, name, error);
    if (!vs) return nullptr;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, defines, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return nullptr;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program lives on until the program goes, so both can be given up here
    // whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (error) *error = Concat("shader \"", name, "\" does not link: ", infoLog(program, true));
        glDeleteProgram(program);
        return nullptr;
    }
    return std::unique_ptr<GlProgram>(new GlProgram(program));
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// A location of -1 is kept too, so a missing name is looked up in GL just once.
GLint GlProgram::Uniform(const char* name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(program_, name);
    uniforms_.emplace(name, loc);
    return loc;
}

}  // namespace quarry
