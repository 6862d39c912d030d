#pragma once
// Compiling and linking GLSL programs.

#include <epoxy/gl.h>

#include <string>

// The linked program, or 0 with the compiler's message in error.
GLuint BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);
