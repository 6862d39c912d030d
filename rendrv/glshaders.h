#pragma once
// GLSL sources of the OpenGL driver: the fixed-function emulation (texture
// stages, alpha test, fog) for pre-transformed and buffer vertices, and the
// built-in shader effects chosen by the effect file's name.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Vertex attribute locations shared by every program.
constexpr unsigned ATTRIB_POSITION = 0;
constexpr unsigned ATTRIB_DIFFUSE = 1;
constexpr unsigned ATTRIB_SPECULAR = 2;
constexpr unsigned ATTRIB_UV0 = 3;
constexpr unsigned ATTRIB_UV1 = 4;
constexpr unsigned ATTRIB_NORMAL = 5;
constexpr unsigned ATTRIB_LIT = 6;

extern const char* const ScreenVertexShader;  // pre-transformed vertices
extern const char* const WorldVertexShader;   // buffer vertices through the block's matrices

// The fixed-function state a fragment program is made for: colour operation,
// colour arguments 1 and 2, alpha operation and alpha argument 1 of stages 0
// and 1, whether each stage has a texture, alpha test and fog.
constexpr size_t FIXED_KEY_SIZE = 14;
using FixedKey = std::array<int, FIXED_KEY_SIZE>;
std::string FixedFragmentSource(const FixedKey& key);

enum class EffectParamKind { Float, Vector, Matrix, Texture };

struct EffectParamDef {
    const char* Name;
    EffectParamKind Kind;
};

struct EffectProgramDef {
    const char* Name;  // the effect file's name without folder and extension, lower case
    std::vector<EffectParamDef> Params;
    std::string VertexSource;  // empty: the effect draws screen vertices only
    std::string FragmentSource;
    std::string ScreenFragmentSource;  // empty: screen vertices draw without the effect
    int Passes = 1;
};

// The built-in effect for a file name such as "shader\diffuse.fx"; null when
// no built-in program carries that name.
const EffectProgramDef* FindEffectProgram(const std::string& fileName);
