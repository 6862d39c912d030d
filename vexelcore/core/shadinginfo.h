#pragma once
// Texture shading information: the shader codes and the reader of the ".tex"
// file beside a texture image (line 3 the in-game material, line 4 the shader,
// then the shader's own lines).

#include <cstdint>
#include <vector>

#include "bkstring.h"

constexpr int32_t SHADER_SELECTFROMTEXTURE = 0;
constexpr int32_t SHADER_DIFFUSE = 1;
constexpr int32_t SHADER_DIFFUSEALPHA = 2;
constexpr int32_t SHADER_ENVMAP = 4;
constexpr int32_t SHADER_ENVMAPALPHA = 8;
constexpr int32_t SHADER_SIMPLEENVMAP = 16;
constexpr int32_t SHADER_SIMPLEENVMAPALPHA = 32;
constexpr int32_t SHADER_SPECULARVERTEX = 64;
constexpr int32_t SHADER_SPECULARMAPPING = 128;
constexpr int32_t SHADER_CHROME = 256;
constexpr int32_t SHADER_ADDITIVEBLEND = 512;
constexpr int32_t SHADER_ADDITIVEBLENDALPHA = 1024;
constexpr int32_t SHADER_ALPHATEST = 2048;
constexpr int32_t SHADER_ALPHATESTDOUBLESIDE = 4096;
constexpr int32_t SHADER_ALPHADOUBLESIDE = 8192;
constexpr int32_t SHADER_SCREENFADE = 0x4000;       // 2D: texture without alpha faded by vertex alpha
constexpr int32_t SHADER_SCREENFADEALPHA = 0x8000;  // 2D: texture alpha times vertex alpha
constexpr int32_t SHADER_SPECULARVERTEXALPHA = 0x10000;
constexpr int32_t SHADER_PROJECTOR = 0x20000;

constexpr int32_t SHADER_BATCHED_MASK = 0x1801;     // drawn through the per-texture batch buffer
constexpr int32_t SHADER_MULTIPASS_MASK = 0x101FC;  // take shader parameters and further textures

constexpr uint8_t MATERIAL_DEFAULT = 0;
constexpr uint8_t MATERIAL_GRASS = 1;
constexpr uint8_t MATERIAL_TREE = 2;
constexpr uint8_t MATERIAL_OIL = 3;

// What one shading file says, with the shader already chosen under the options.
struct SHADINGFILEINFO {
    bool Standard = false;  // line 3 "standard": the defaults stay
    uint8_t Material = MATERIAL_DEFAULT;
    int32_t ShaderType = SHADER_DIFFUSE;
    String UseShaderParamsFrom;  // "use_shaderparams_from": read that name's file instead
    String SpecularTexture;      // specularvertex: name or "_self_" (further texture 1)
    String SpecularMap;          // specularmapping: the map (further texture 2)
    float ShaderParam[3] = {1.0f, 1.0f, 1.0f};
    int ParamsRead = 0;
};

// Reads the lines of a shading file (comments, tabs and surrounding blanks
// already removed, as the text reader gives them; missing lines are empty).
// Returns "" or the error message of the system ("Unsupported shader type in
// shading info file!" ...).
String ParseShadingLines(const std::vector<String>& lines, bool hasAlpha, uint8_t specularQuality, uint8_t envMapMode,
                         SHADINGFILEINFO& out);

// The text of one line as the shading reader sees it: a "#" comment cut,
// tabs read as blanks, leading and trailing blanks dropped.
String CleanShadingLine(const String& raw);
