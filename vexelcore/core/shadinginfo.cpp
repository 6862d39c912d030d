#include "shadinginfo.h"

#include <cstdlib>

namespace {

// Values of envMapMode; any other value leaves diffuseenvmap on the diffuse shader.
constexpr uint8_t ENVMAP_SIMPLE_MODE = 1;
constexpr uint8_t ENVMAP_COMPLEX_MODE = 2;

float ReadNumber(const String& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }
float ReadInteger(const String& s) { return static_cast<float>(std::atoi(s.c_str())); }

// The level a specular shader needs, compared with specularQuality; -1 for an unknown word.
int MinimumQuality(const String& s)
{
    if (s == "low")
        return 1;
    if (s == "medium")
        return 2;
    if (s == "high")
        return 3;
    if (s == "ultra")
        return 4;
    return -1;
}

}  // namespace

// Example: "  grass\t# note\r" becomes "grass"; a line without "#" keeps all of its text, and a
// line of blanks only gives "".
String CleanShadingLine(const String& raw)
{
    String s = raw.substr(0, raw.find('#'));
    for (char& c : s)
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    const size_t first = s.find_first_not_of(' ');
    if (first == String::npos)
        return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

String ParseShadingLines(const std::vector<String>& lines, bool hasAlpha, uint8_t specularQuality, uint8_t envMapMode,
                         SHADINGFILEINFO& out)
{
    size_t next = 2;  // lines 1 and 2 belong to the image loader
    // Reading past the last line still advances next and gives "", so every later read of a short
    // file is empty too.
    auto line = [&]() -> String { return next < lines.size() ? lines[next++] : (next++, String()); };
    // The whole result is reset first, so nothing of an earlier parse survives in out.
    out = SHADINGFILEINFO{};
    out.ShaderType = hasAlpha ? SHADER_DIFFUSEALPHA : SHADER_DIFFUSE;

    const String material = line();
    if (material == "standard" || material == "STANDARD") {
        out.Standard = true;
        return "";
    }
    if (material == "default")
        out.Material = MATERIAL_DEFAULT;
    else if (material == "grass")
        out.Material = MATERIAL_GRASS;
    else if (material == "tree")
        out.Material = MATERIAL_TREE;
    else if (material == "oil")
        out.Material = MATERIAL_OIL;
    else
        return "Unsupported ingame material type in shading info file!";

    const String shader = line();
    const int32_t diffuse = hasAlpha ? SHADER_DIFFUSEALPHA : SHADER_DIFFUSE;
    if (shader == "diffuse") {
        out.ShaderType = diffuse;
    } else if (shader == "specularvertex" || shader == "specularmapping") {
        // Example: "high" gives 3; with specularQuality 2 the shader falls back to diffuse and the
        // texture and parameter lines after it are not read.
        const int minimum = MinimumQuality(line());
        if (minimum < 0)
            return "Unsupported type in 'minimum shader quality'!";
        const bool vertex = shader == "specularvertex";
        if (specularQuality < minimum) {
            out.ShaderType = vertex ? diffuse : SHADER_DIFFUSE;
        } else if (vertex) {
            out.ShaderType = hasAlpha ? SHADER_SPECULARVERTEXALPHA : SHADER_SPECULARVERTEX;
            out.SpecularTexture = line();
            out.ShaderParam[0] = ReadNumber(line());
            out.ShaderParam[1] = ReadInteger(line());
            out.ShaderParam[2] = ReadNumber(line());
            out.ParamsRead = 3;
        } else {
            out.ShaderType = SHADER_SPECULARMAPPING;
            out.SpecularMap = line();
            out.ShaderParam[0] = ReadInteger(line());
            out.ShaderParam[1] = ReadInteger(line());
            out.ParamsRead = 2;
        }
    } else if (shader == "diffuseenvmap") {
        if (envMapMode == ENVMAP_COMPLEX_MODE)
            out.ShaderType = hasAlpha ? SHADER_ENVMAPALPHA : SHADER_ENVMAP;
        else if (envMapMode == ENVMAP_SIMPLE_MODE)
            out.ShaderType = hasAlpha ? SHADER_SIMPLEENVMAPALPHA : SHADER_SIMPLEENVMAP;
        else
            out.ShaderType = diffuse;
        // Parameters follow only when an environment shader was chosen; the diffuse fallback reads
        // none.
        if (out.ShaderType != diffuse) {
            for (float& p : out.ShaderParam)
                p = ReadNumber(line());
            out.ParamsRead = 3;
        }
    } else if (shader == "chrome") {
        // Mode 0 means no chrome; modes 1, 2 or any other value keep it.
        if (envMapMode == 0) {
            out.ShaderType = SHADER_DIFFUSE;
        } else {
            out.ShaderType = SHADER_CHROME;
            out.ShaderParam[0] = ReadNumber(line());
            out.ParamsRead = 1;
        }
    } else if (shader == "additiveblend") {
        out.ShaderType = hasAlpha ? SHADER_ADDITIVEBLENDALPHA : SHADER_ADDITIVEBLEND;
    } else if (shader == "alphatest") {
        out.ShaderType = SHADER_ALPHATEST;
    } else if (shader == "alphatestdoubleside") {
        out.ShaderType = SHADER_ALPHATESTDOUBLESIDE;
    } else if (shader == "alphadoubleside") {
        out.ShaderType = SHADER_ALPHADOUBLESIDE;
    } else if (shader == "use_shaderparams_from") {
        // Only the name is taken; ShaderType keeps the alpha default set above, and the caller
        // reads that file.
        out.UseShaderParamsFrom = line();
    } else {
        return "Unsupported shader type in shading info file!";
    }
    return "";
}
