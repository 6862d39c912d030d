// The converter's options as one table against reviewed golden dumps of the
// written models. BRAKKON_UPDATE_GOLDEN=1 rewrites the golden files.
#include "fixture3ds.h"
#include "mcgame.h"
#include "p3ddump.h"
#include "p3dmanag2.h"
#include "p3dwalker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// A moved body box whose last side has no texels, a shadow quad, a chrome wheel,
// one light, master scale 0.5; a texture name with two points and an ambient
// colour white but for blue.
FixtureScene MatrixScene()
{
    FixtureScene s;
    s.masterScale = 0.5f;
    FixtureMesh body = BoxMesh("body", {1, 2, 0.5f}, {4, 1.5f, 2}, "paint", true);
    body.translation = {0.5f, 0.25f, 0};
    // The box has 24 points, four per side, so cutting the texels to 20 leaves the last side's
    // four points without any.
    body.texels.resize(20);
    // Only the first triangle of the first side uses glow, so the two triangles of that side
    // differ in material.
    body.faces[0].material = "glow";
    s.meshes.push_back(body);
    FixtureMesh shadow;
    shadow.name = "mainshad";
    // The shadow quad lies in the y = 0 plane, and both of its faces use smoothing group 0.
    shadow.points = {{-1, 0, -1}, {3, 0, -1}, {3, 0, 2}, {-1, 0, 2}};
    shadow.faces = {{0, 1, 2, "matte", 0}, {0, 2, 3, "matte", 0}};
    s.meshes.push_back(shadow);
    // With sideGroups false, every wheel face is in smoothing group 1.
    FixtureMesh wheel = BoxMesh("wheel", {2.5f, 1, 1}, {0.5f, 0.5f, 0.5f}, "chrome", false);
    wheel.translation = {0.25f, 0, 0};
    s.meshes.push_back(wheel);
    s.materials = {
        {"paint", "Paint.old.BMP", "", {0.2f, 0.2f, 0.2f}, false},
        {"chrome", "chrome.tga", "env.tga", {0.2f, 0.2f, 0.2f}, false},
        {"glow", "", "", {1, 1, 1}, false},
        {"matte", "", "", {1, 1, 0.5f}, false},
    };
    s.lights.push_back({"lamp", {1, 3, 2}, {1.2f, 0.5f, -0.1f}, 10, 30});
    return s;
}

struct MatrixCase {
    const char* name;
    std::vector<std::string> options;
};

// Each row runs in its own fresh game. Its name is also the golden file's name.
const MatrixCase kCases[] = {
    {"default", {}},
    {"max", {"-max"}},
    {"sgs", {"-sgs"}},
    {"ignoredupl", {"-ignoredupl"}},
    {"ignoredupl_sgs", {"-ignoredupl", "-sgs"}},
    {"mirrorx", {"-mirrorx"}},
    {"mirrorx_mirrory", {"-mirrorx", "-mirrory"}},
    {"swap_mirrorz", {"-swap", "-mirrorz"}},
    {"scale", {"-scale", "2"}},
    {"notex", {"-notex"}},
    {"flares", {"-flares"}},
    {"bounds", {"-liftbottombound", "0.5", "-lowertopbound", "0.25"}},
    {"shadertest", {"-shadertest"}},
};

// This handler discards the message. It is installed for the whole test and reset to nullptr at
// the end.
void ThrowingHandler(const String&) {}

TEST(OptionsMatrixTest, WrittenModelsMatchTheirGoldenDumps)
{
    P3DSetFailureHandler(ThrowingHandler);
    // Only the presence of the variable is checked, so any value, even an empty one, turns on
    // rewriting.
    const bool update = std::getenv("BRAKKON_UPDATE_GOLDEN") != nullptr;
    for (const MatrixCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ConverterGame game;
        ASSERT_TRUE(Write3DS(game.Editor() + "/car.3ds", MatrixScene()));
        // Two empty textures with different letter cases. For shadertest, the expected outputs
        // carry each texture's name: one file per texture.
        std::ofstream(game.Textures() + "/a.tga") << "";
        std::ofstream(game.Textures() + "/B.TGA") << "";
        std::vector<std::string> args = {"-in", "car", "-out", "car"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ConverterRun r = game.Run(args);
        ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
        std::vector<std::string> outputs = {"car.p3d"};
        if (std::string(c.name) == "shadertest")
            outputs = {"shadertest_B.TGA_car.p3d", "shadertest_a.tga_car.p3d"};
        std::string dump;
        for (const std::string& o : outputs) {
            const std::string path = game.Editor() + "/" + o;
            // Each output must walk without error and must come back byte for byte when rewritten,
            // before its dump is added.
            EXPECT_EQ(WalkP3D(ReadFileBytes(path)).error, "") << o;
            EXPECT_EQ(RewrittenP3D(path), ReadFileBytes(path)) << o;
            dump += "file " + o + "\n" + DumpP3D(path);
        }
        const std::string golden = std::string(GOLDEN_DIR) + "/" + c.name + ".txt";
        if (update)
            std::ofstream(golden, std::ios::binary) << dump;
        EXPECT_EQ(dump, ReadWholeFile(golden));
    }
    P3DSetFailureHandler(nullptr);
}

}  // namespace
