/*
 * Checks the shading info parser on whole line lists and its line cleaner on single lines. Each
 * table row gives the cleaned lines of one file plus the alpha, specular quality and environment
 * map settings passed in, and the shader, material or error text expected. Error rows stop before
 * the result fields are checked.
 */
#include "shadinginfo.h"

#include <gtest/gtest.h>

namespace {

// One parser call. The lines are the file's lines in order: the material name comes third and the
// shader name fourth.
struct Case {
    const char* name;
    std::vector<String> lines;
    // Passed as the parser's alpha argument. The two envmap rows differ only here and in envmap,
    // and that picks between the alpha and the simple environment map shader.
    bool alpha;
    uint8_t specular;  // SpecularQuality
    uint8_t envmap;    // EnvMapMode
    // For rows that expect an error, this and material are never compared.
    int32_t shader;
    uint8_t material;
    // An empty string means the parse must succeed.
    const char* error;
};

}  // namespace

TEST(ShadingInfo, ParseTable)
{
    const Case cases[] = {
        {"standard", {"has_alpha", "disable_mipmapping", "STANDARD"}, true, 3, 2, SHADER_DIFFUSEALPHA, 0, ""},
        {"grass diffuse", {"", "", "grass", "diffuse"}, false, 3, 2, SHADER_DIFFUSE, 1, ""},
        {"specular too high",
         {"", "", "default", "specularvertex", "ultra", "x.tga"},
         false,
         3,
         2,
         SHADER_DIFFUSE,
         0,
         ""},
        {"specular alpha",
         {"", "", "tree", "specularvertex", "high", "_self_", "0.5", "8", "2"},
         true,
         3,
         2,
         SHADER_SPECULARVERTEXALPHA,
         2,
         ""},
        {"mapping",
         {"", "", "oil", "specularmapping", "low", "map.tga", "3", "4"},
         true,
         1,
         2,
         SHADER_SPECULARMAPPING,
         3,
         ""},
        {"mapping fallback",
         {"", "", "oil", "specularmapping", "medium", "map.tga"},
         true,
         1,
         2,
         SHADER_DIFFUSE,
         3,
         ""},
        {"envmap complex", {"", "", "default", "diffuseenvmap", "1", "2", "3"}, true, 0, 2, SHADER_ENVMAPALPHA, 0, ""},
        {"envmap simple", {"", "", "default", "diffuseenvmap", "1", "2", "3"}, false, 0, 1, SHADER_SIMPLEENVMAP, 0, ""},
        {"envmap off", {"", "", "default", "diffuseenvmap"}, true, 0, 0, SHADER_DIFFUSEALPHA, 0, ""},
        {"chrome off", {"", "", "default", "chrome"}, true, 0, 0, SHADER_DIFFUSE, 0, ""},
        {"chrome", {"", "", "default", "chrome", "0.7"}, false, 0, 2, SHADER_CHROME, 0, ""},
        {"additive alpha", {"", "", "default", "additiveblend"}, true, 0, 2, SHADER_ADDITIVEBLENDALPHA, 0, ""},
        {"alphatest", {"", "", "default", "alphatestdoubleside"}, true, 0, 2, SHADER_ALPHATESTDOUBLESIDE, 0, ""},
        {"capital material",
         {"", "", "Grass", "diffuse"},
         false,
         0,
         2,
         SHADER_DIFFUSE,
         0,
         "Unsupported ingame material type in shading info file!"},
        {"bad shader",
         {"", "", "default", "shiny"},
         false,
         0,
         2,
         SHADER_DIFFUSE,
         0,
         "Unsupported shader type in shading info file!"},
        {"bad quality",
         {"", "", "default", "specularvertex", "best"},
         false,
         0,
         2,
         SHADER_DIFFUSE,
         0,
         "Unsupported type in 'minimum shader quality'!"},
        {"missing lines",
         {"", ""},
         false,
         0,
         2,
         SHADER_DIFFUSE,
         0,
         "Unsupported ingame material type in shading info file!"},
    };
    for (const Case& c : cases) {
        SHADINGFILEINFO info;
        const String error = ParseShadingLines(c.lines, c.alpha, c.specular, c.envmap, info);
        EXPECT_EQ(error, c.error) << c.name;
        // After an error, the info fields are left unchecked.
        if (!error.empty())
            continue;
        EXPECT_EQ(info.ShaderType, c.shader) << c.name;
        EXPECT_EQ(info.Material, c.material) << c.name;
    }
}

TEST(ShadingInfo, ParametersAndNames)
{
    SHADINGFILEINFO info;
    // The second and third parameters show how numbers are read: "12.9" yields 12 and "1e1" yields
    // 10.
    ParseShadingLines({"", "", "default", "specularvertex", "low", "Spec.TGA", "0.25", "12.9", "1e1"}, false, 4, 2,
                      info);
    EXPECT_EQ(info.SpecularTexture, "Spec.TGA");
    EXPECT_FLOAT_EQ(info.ShaderParam[0], 0.25f);
    EXPECT_FLOAT_EQ(info.ShaderParam[1], 12.0f);  // an integer line
    EXPECT_FLOAT_EQ(info.ShaderParam[2], 10.0f);

    // The same info object is reused, so only UseShaderParamsFrom is asserted after this second
    // parse.
    ParseShadingLines({"", "", "default", "use_shaderparams_from", "other.tga"}, false, 4, 2, info);
    EXPECT_EQ(info.UseShaderParamsFrom, "other.tga");
}

TEST(ShadingInfo, LineCleaning)
{
    // A tab becomes a space, "#" starts a comment that runs to the end, and the trailing carriage
    // return and outer blanks go.
    EXPECT_EQ(CleanShadingLine("\tdiffuse  # shiny\r"), "diffuse");
    EXPECT_EQ(CleanShadingLine("# a comment line"), "");
    // Inner runs of blanks and tabs collapse to one space.
    EXPECT_EQ(CleanShadingLine("  a\tb "), "a b");
}
