/*
 * Writes the sample game's effect content under the given root: debris models in the Editor
 * folder, single-colour effect textures, one particle definition file per entry of the Definitions
 * table, explosion sounds and the preload list. DebrisModel builds a SampleP3DModel that
 * BuildSampleP3D turns into bytes; each EffectDefinition is turned into text by DefinitionText.
 * Every file goes through SaveSampleFile or SaveSampleText, which make missing folders and throw
 * on the first file that cannot be written.
 */
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bytewriter.h"
#include "filesave.h"
#include "sampleengine.h"
#include "samplefiles.h"
#include "samplegame.h"
#include "samplescene.h"

namespace {

// Every texel gets the same colour, with no frame, so the whole size x size picture is one colour.
void Picture(const std::string& path, int size, uint32_t argb)
{
    std::vector<uint32_t> px(static_cast<size_t>(size * size), argb);
    SaveSampleFile(path, MakeSampleTGA(size, size, px.data()));
}

// A falling tone of the given length, 22050 Hz mono.
void WriteTone(const std::string& path, double hz, double seconds)
{
    // One mono channel at amplitude 10000; the volume falls linearly to silence, so 0.3 s gives
    // 6615 samples.
    SaveSampleFile(path, SampleWaveBytes(SampleTone(hz, seconds, 10000, 22050, 1), 22050, 1));
}

// A debris model: one mesh of `pieces` separate pieces of `verts` vertices
// each, quads (4) or six-sided chunks around a centre (7), in a row along x.
SampleP3DModel DebrisModel(int pieces, int verts, float size)
{
    // Only the model's texture list is set here; the mesh's one texture index of 0 refers to it.
    SampleP3DModel m;
    m.Textures = {"effects/debris.tga"};
    SampleP3DMesh mesh;
    mesh.Name = "debris";
    mesh.Flags = 0x3;
    // Piece p sits at x = p * 2 * size, leaving a gap of one size between pieces; for example,
    // with size 0.4, piece 3 is centred at x = 2.4.
    for (int p = 0; p < pieces; ++p) {
        const float cx = static_cast<float>(p) * 2 * size;
        // Index of this piece's first vertex; indices are int16_t, so pieces * verts must stay
        // within 32767.
        const auto base = static_cast<int16_t>(p * verts);
        // A quad of side size in the z = 0 plane, split into triangles (0,1,2) and (0,2,3) whose
        // texture coordinates span the whole texture.
        if (verts == 4) {
            const float c[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& k : c)
                mesh.Vertices.insert(mesh.Vertices.end(), {cx + k[0] * size * 0.5f, k[1] * size * 0.5f, 0});
            mesh.Triangles.push_back({{base, static_cast<int16_t>(base + 1), static_cast<int16_t>(base + 2)},
                                      {{0, 0}, {1, 0}, {1, 1}},
                                      0,
                                      0});
            mesh.Triangles.push_back({{base, static_cast<int16_t>(base + 2), static_cast<int16_t>(base + 3)},
                                      {{0, 0}, {1, 1}, {0, 1}},
                                      0,
                                      0});
        } else {
            // Any verts other than 4 takes this branch, which always adds seven vertices, so base
            // only lines up when verts is 7.
            mesh.Vertices.insert(mesh.Vertices.end(), {cx, 0, 0});
            // Six rim points at 60-degree steps on a radius of size / 2, with z alternating
            // between -0.2 size (even k) and +0.2 size (odd k), giving a zigzag chunk.
            for (int k = 0; k < 6; ++k) {
                const double a = k * M_PI / 3;
                mesh.Vertices.insert(mesh.Vertices.end(), {cx + static_cast<float>(std::cos(a)) * size * 0.5f,
                                                           static_cast<float>(std::sin(a)) * size * 0.5f,
                                                           (k % 2) ? size * 0.2f : -size * 0.2f});
            }
            // A fan from the centre vertex; (k + 1) % 6 makes the sixth triangle close back onto
            // the first rim vertex.
            for (int k = 0; k < 6; ++k)
                mesh.Triangles.push_back(
                    {{base, static_cast<int16_t>(base + 1 + k), static_cast<int16_t>(base + 1 + (k + 1) % 6)},
                     {{0.5f, 0.5f}, {0, 0}, {1, 0}},
                     0,
                     0});
        }
    }
    // The x extent covers the whole row: 7 pieces of size 0.4 give 5.6, while y and z stay one
    // piece's size.
    mesh.Extent[0] = static_cast<float>(pieces) * 2 * size, mesh.Extent[1] = size, mesh.Extent[2] = size;
    m.Extent[0] = mesh.Extent[0], m.Extent[1] = size, m.Extent[2] = size;
    m.Meshes.push_back(mesh);
    return m;
}

// One particle system: file is also the output name under Particles, texture a path relative to
// Textures, and colors three hex values written out verbatim.
struct EffectDefinition {
    const char* file;
    const char* texture;
    const char* respawn;
    const char* shader;
    int maxParticles, atCreation, perSecond;
    float lifeTime, power, gravity, heightScale;
    const char* colors;
    float size;
};

// The standard particle definitions: the effects' own and the game's others.
const EffectDefinition Definitions[] = {
    {"bullets.sys", "effects/spark.tga", "none", "additive", 20, 5, 0, 0.5f, 20, 0, 1, "FFFFC0 FFC080 804020", 0.1f},
    {"carcolordebris.sys", "effects/debris.tga", "none", "diffuse", 30, 30, 0, 2, 6, -9.81f, 1, "FFFFFF FFFFFF FFFFFF",
     0.2f},
    {"collsmoke.sys", "effects/smoke.tga", "none", "diffuse", 30, 10, 0, 1.5f, 1, 1, 1, "C0C0C0 808080 404040", 1},
    {"collsparks.sys", "effects/spark.tga", "none", "additive", 40, 40, 0, 0.5f, 8, -9.81f, 1, "FFFFC0 FFC040 804000",
     0.1f},
    {"detachablesmoke.sys", "effects/smoke.tga", "auto", "diffuse", 30, 0, 10, 2, 1, 1, 1, "808080 606060 404040", 1},
    {"engsmoke.sys", "effects/smoke.tga", "auto", "diffuse", 30, 0, 10, 2, 1, 1, 1, "A0A0A0 808080 606060", 1},
    {"exploblast.sys", "effects/blast.tga", "none", "additive", 40, 40, 0, 0.8f, 6, 0, 1, "FFFFC0 FF8000 400000", 4},
    {"exploblast_add.sys", "effects/blast.tga", "none", "additive", 20, 20, 0, 0.6f, 3, 0, 1, "FFFFFF FFC040 400000",
     5},
    {"exploblast_debris.sys", "effects/debris.tga", "none", "diffuse", 40, 40, 0, 1.5f, 10, -9.81f, 1,
     "404040 303030 202020", 0.3f},
    {"explosparks.sys", "effects/spark.tga", "none", "additive", 60, 60, 0, 1, 15, -9.81f, 0.2f, "FFFFC0 FFC040 804000",
     0.1f},
    {"firesmoke.sys", "effects/smoke.tga", "auto", "diffuse", 50, 5, 15, 2.5f, 2, 1.5f, 1, "404040 303030 202020",
     2.5f},
    {"flames.sys", "effects/flame.tga", "auto", "additive", 60, 10, 30, 1, 2, 2, 1, "FFC040 FF6000 400000", 1.5f},
    {"glasfrag.sys", "effects/spark.tga", "none", "diffuse", 30, 30, 0, 1, 5, -9.81f, 1, "C0E0FF C0E0FF C0E0FF", 0.1f},
    {"mgfire.sys", "effects/flame.tga", "none", "additive", 10, 5, 0, 0.1f, 1, 0, 1, "FFFFC0 FFC040 804000", 0.3f},
    {"mghit_bigdebris.sys", "effects/debris.tga", "none", "diffuse", 20, 20, 0, 1, 6, -9.81f, 1, "606060 606060 606060",
     0.2f},
    {"mghitdirt.sys", "effects/smoke.tga", "none", "diffuse", 20, 20, 0, 1, 3, -9.81f, 1, "806040 806040 806040", 0.3f},
    {"mghitspark.sys", "effects/spark.tga", "none", "additive", 20, 20, 0, 0.3f, 8, -9.81f, 1, "FFFFC0 FFC040 804000",
     0.1f},
    {"misstrail.sys", "effects/smoke.tga", "auto", "diffuse", 80, 0, 40, 1.5f, 0.5f, 0.5f, 1, "C0C0C0 A0A0A0 808080",
     0.5f},
    {"offroadsmoke.sys", "effects/smoke.tga", "auto", "diffuse", 30, 0, 10, 1.5f, 1, 0.5f, 1, "A08060 806040 604020",
     1},
    {"singlecrashsparks.sys", "effects/spark.tga", "none", "additive", 20, 20, 0, 0.5f, 8, -9.81f, 1,
     "FFFFC0 FFC040 804000", 0.1f},
    {"smalldebris.sys", "effects/debris.tga", "none", "diffuse", 20, 20, 0, 1, 5, -9.81f, 1, "808080 808080 808080",
     0.15f},
    {"tiresmoke.sys", "effects/smoke.tga", "auto", "diffuse", 50, 0, 20, 2, 1, 0.5f, 1, "E0E0E0 C0C0C0 A0A0A0", 1},
    {"windowbreak.sys", "effects/glass.tga", "none", "diffuse", 40, 40, 0, 1.5f, 4, -9.81f, 1, "C0E0FF A0C0E0 8090A0",
     0.2f},
};

// Writes a fixed key order with constant spreads; only the struct's fields vary. std::to_string
// prints six decimals, so -9.81f becomes -9.810000. Gravity fills only the y component, the third
// size value is half the first two, and the text ends with an EOF line.
std::string DefinitionText(const EffectDefinition& d)
{
    auto f = [](float v) { return std::to_string(v); };
    return "# " + std::string(d.file) + " of the sample game\r\n" + "texture " + d.texture + "\r\nrespawntype " +
           d.respawn + "\r\nshadertype " + d.shader + "\r\nmaxparticles " + std::to_string(d.maxParticles) +
           "\r\npartsatcreation " + std::to_string(d.atCreation) + "\r\npartspersec " + std::to_string(d.perSecond) +
           "\r\nlifetime " + f(d.lifeTime) +
           "\r\nlifetimespread 0.2\r\nparentvel 0 0 0\r\nparentveltakeover "
           "0.5\r\nparentvelspread 0.1\r\ngravity 0 " +
           f(d.gravity) +
           " 0\r\ngravityspread 0.2\r\nspawnspreadradius 0.3\r\nspawndir 0 1 0\r\nspawndirspread "
           "0.6\r\nspawnpower " +
           f(d.power) + "\r\nspawnpowerspread 0.4\r\nmidkeyframe 0.5\r\ncolors " + d.colors +
           "\r\nalpha 1 0.8 0\r\nsize " + f(d.size) + " " + f(d.size) + " " + f(d.size * 0.5f) + "\r\nheightscale " +
           f(d.heightScale) +
           "\r\nangle 0 1 2\r\nspawnalphaspread 0.1\r\nspawnsizespread 0.2\r\nspawnanglespread 1\r\n"
           "rotationspeedspread 0.5\r\nEOF\r\n";
}

}  // namespace

// The Editor path has no dynamics subfolder, unlike the dynamic objects' models.
void WriteSampleEffects(const std::string& root)
{
    const std::string editor = root + "/Editor/";
    // The first two are seven quads of four vertices each (28 vertices); the next two are fourteen
    // six-sided chunks of seven vertices each (98 vertices).
    SaveSampleFile(editor + "debris1.p3d", BuildSampleP3D(DebrisModel(7, 4, 0.4f)));
    SaveSampleFile(editor + "debris2.p3d", BuildSampleP3D(DebrisModel(7, 4, 0.2f)));
    SaveSampleFile(editor + "debris3.p3d", BuildSampleP3D(DebrisModel(14, 7, 0.3f)));
    SaveSampleFile(editor + "debris4.p3d", BuildSampleP3D(DebrisModel(14, 7, 0.4f)));

    // These texture names match the texture fields of the Definitions table and the debris model's
    // texture list.
    const std::string textures = root + "/Textures/effects/";
    Picture(textures + "debris.tga", 8, 0xFF30C030);
    Picture(textures + "spark.tga", 8, 0xFFFFE080);
    Picture(textures + "smoke.tga", 8, 0xFF606060);
    Picture(textures + "flame.tga", 8, 0xFFFF8020);
    Picture(textures + "blast.tga", 8, 0xFFFFFF80);
    Picture(textures + "glass.tga", 8, 0xFFC0E0FF);
    // The file name is taken from the table as it stands, so two entries with the same file would
    // overwrite each other.
    for (const EffectDefinition& d : Definitions)
        SaveSampleText(root + "/Particles/" + d.file, DefinitionText(d));

    // explo1 to explo4 are at 80, 100, 120 and 140 Hz, each 0.3 s long.
    const std::string sounds = root + "/Sounds/fireeffects/";
    for (int i = 1; i <= 4; ++i)
        WriteTone(sounds + "explo" + std::to_string(i) + ".wav", 60.0 + 20 * i, 0.3);

    // Folders written with "\" as a Windows copy has them; the fire sounds by wildcard.
    SaveSampleText(root + "/preloaddata.cfg", "TEXTURES\r\n"
                                              "effects\\*.tga\r\n"
                                              "scene/spark.tga\r\n"
                                              "\r\n"
                                              "SOUNDS\r\n"
                                              "fireeffects\\*.wav\r\n");
}
