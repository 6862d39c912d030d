// Compiling and linking GLSL programs.

#include "glprogram.h"

#include "glshaders.h"

#include <vector>

namespace {

// Returns the compiled shader, or 0 after copying the info log into error and deleting the shader.
GLuint Compile(GLenum kind, const std::string& source, std::string& error)
{
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // One extra zeroed byte keeps the log a terminated string even when the reported length is
        // 0.
        std::vector<char> log(static_cast<size_t>(length) + 1, 0);
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs)
        return 0;
    // Reached only when the vertex shader compiled; if this one fails, the vertex shader is
    // deleted too and error holds the fragment log.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // After linking the shaders are no longer needed; attached ones are only flagged and are freed
    // along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1, 0);
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error = log.data();
        glDeleteProgram(program);
        return 0;
    }
    return program;
}
