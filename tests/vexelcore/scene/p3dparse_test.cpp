/*
 * Tests the P3D byte parser directly, with no world or renderer. Files built by BuildSampleP3D go
 * either to ParseP3D, which takes a mesh-name filter and a flag and returns a P3DFILEMODEL, or to
 * ScanP3DMeshNames. Bad input throws P3DReadFailure with a message, so these tests catch it rather
 * than die. Byte offsets given here are those of the 194-byte one-triangle sample.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "bytewriter.h"
#include "p3dparse.h"
#include "samplescene.h"

namespace {

// memcpy reads four bytes at any offset without an aligned load, and the value comes out in host
// byte order.
uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
}

// A filter that accepts every mesh name.
bool All(const String&) { return true; }

TEST(P3DFormat, OneTriangleFileIs194Bytes)
{
    const std::vector<uint8_t> b = BuildSampleP3D(SampleTriangleModel());
    ASSERT_EQ(b.size(), 194u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 3), "P3D");
    EXPECT_EQ(U32At(b, 19), 7u);    // TEX
    EXPECT_EQ(U32At(b, 36), 2u);    // LIGHTS
    EXPECT_EQ(U32At(b, 48), 130u);  // MESHES
    EXPECT_EQ(U32At(b, 61), 117u);  // SUBMESH
    EXPECT_EQ(U32At(b, 186), 4u);   // USER
}

TEST(P3DParse, ReadsTheTriangleModel)
{
    const std::vector<uint8_t> b = BuildSampleP3D(SampleTriangleModel());
    const P3DFILEMODEL m = ParseP3D(b.data(), b.size(), All, false);
    EXPECT_FLOAT_EQ(m.Length, 2);
    ASSERT_EQ(m.Textures.size(), 1u);
    EXPECT_EQ(m.Textures[0], "a.tga");
    EXPECT_TRUE(m.Lights.empty());
    ASSERT_EQ(m.Meshes.size(), 1u);
    const P3DFILEMESH& mesh = m.Meshes[0];
    EXPECT_EQ(mesh.Name, "main");
    EXPECT_EQ(mesh.Flags, 7u);
    EXPECT_EQ(mesh.Vertex.size(), 9u);
    ASSERT_EQ(mesh.Poly.size(), 1u);
    EXPECT_EQ(mesh.Poly[0].P3, 2);
    EXPECT_FLOAT_EQ(mesh.Poly[0].U3, 0.5f);
    EXPECT_EQ(mesh.TexGroup[0].Count, 1);
    // The one triangle counts once in its group's total and once as flat.
    EXPECT_EQ(mesh.TexGroup[0].FlatCount, 1);
    EXPECT_TRUE(m.UserData.empty());
}

TEST(P3DParse, TypesComeFromThePositionInTheGroups)
{
    // Triangles are written sorted by texture and kind; each texture's group
    // counts its flat (flat, flat metal), gouraud (gouraud, gouraud metal),
    // environment-mapped and shining triangles, which types them by position:
    // 0, 1, 2 and 3.
    struct Case {
        const char* name;
        std::vector<std::string> textures;
        std::vector<std::pair<uint8_t, uint8_t>> triangles;  // texture, kind, in any order
        std::vector<uint8_t> types;                          // by position in the file
        std::vector<std::array<int, 4>> groups;              // flat, gouraud, env, shining per texture
    } cases[] = {
        {"one texture", {"a.tga"}, {{0, 5}, {0, 0}, {0, 4}, {0, 1}, {0, 2}}, {0, 0, 1, 2, 3}, {{2, 1, 1, 1}}},
        {"the second texture shines",
         {"a.tga", "b.tga"},
         {{1, 5}, {0, 2}, {1, 4}, {0, 0}, {1, 3}, {1, 1}},
         {0, 1, 0, 1, 2, 3},
         {{1, 1, 0, 0}, {1, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SampleP3DModel model = SampleTriangleModel();
        model.Textures = c.textures;
        SampleP3DTriangle t = model.Meshes[0].Triangles[0];
        model.Meshes[0].Triangles.clear();
        // Every triangle copies the sample's one and changes only its texture and kind.
        for (const auto& [texture, kind] : c.triangles) {
            t.Texture = texture;
            t.Kind = kind;
            model.Meshes[0].Triangles.push_back(t);
        }
        const std::vector<uint8_t> b = BuildSampleP3D(model);
        const P3DFILEMESH mesh = ParseP3D(b.data(), b.size(), All, false).Meshes[0];
        ASSERT_EQ(mesh.Poly.size(), c.types.size()) << c.name;
        for (size_t i = 0; i < c.types.size(); ++i)
            EXPECT_EQ(mesh.Poly[i].Type, c.types[i]) << c.name << ", triangle " << i;
        ASSERT_EQ(mesh.TexGroup.size(), c.groups.size()) << c.name;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            const BK3DTEXGROUP& group = mesh.TexGroup[g];
            const std::array<int, 4> counts = {group.FlatCount, group.GouraudCount, group.EnvCount, group.ShiningCount};
            EXPECT_EQ(counts, c.groups[g]) << c.name << ", texture " << g;
        }
    }
}

TEST(P3DParse, SkipsUnselectedMeshesAndLights)
{
    SampleP3DModel model;
    model.Extent[0] = 1;
    model.Textures = {"t.tga"};
    model.Lights.push_back({"l", {1, 2, 3}, 5, 0xFF00FF, 1, 0, 1});
    model.Meshes.push_back(SampleBoxMesh("main", 3, 0, 0, 0, 1, 1, 1, 0));
    model.Meshes.push_back(SampleBoxMesh("body", 0, 0, 0, 0, 2, 2, 2, 0));
    const std::vector<uint8_t> b = BuildSampleP3D(model);
    // The filter keeps only body and the last argument is true, so main and the light are left
    // out. FileMeshCount still counts both meshes in the file.
    const P3DFILEMODEL m = ParseP3D(
        b.data(), b.size(), [](const String& n) { return n == "body"; }, true);
    EXPECT_TRUE(m.Lights.empty());
    EXPECT_EQ(m.FileMeshCount, 2);
    ASSERT_EQ(m.Meshes.size(), 1u);
    EXPECT_EQ(m.Meshes[0].Name, "body");
    const P3DFILEMODEL all = ParseP3D(b.data(), b.size(), All, false);
    ASSERT_EQ(all.Lights.size(), 1u);
    EXPECT_EQ(all.Lights[0].Color, 0xFF00FFu);
    // The scanner lists every mesh name in file order, with no filter.
    EXPECT_EQ(ScanP3DMeshNames(b.data(), b.size()), (std::vector<String>{"main", "body"}));
}

TEST(P3DParse, EveryTruncationIsReported)
{
    const std::vector<uint8_t> b = BuildSampleP3D(SampleTriangleModel());
    // Every prefix shorter than the whole file, including the empty one, must throw. The scanner
    // gets the same prefixes with no expected result.
    for (size_t n = 0; n < b.size(); ++n) {
        try {
            ParseP3D(b.data(), n, All, false);
            ADD_FAILURE() << "accepted " << n << " bytes";
        } catch (const P3DReadFailure&) {}
        ScanP3DMeshNames(b.data(), n);  // never reads past the end
    }
}

struct HostileCase {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    const char* message;
};

TEST(P3DParse, HostileFilesGetTheirReports)
{
    // Offsets in the one-triangle file: version 3, texture count 23, light count 40,
    // mesh count 52, texture group 98 (First, then the six kinds), vertex count 112,
    // triangle count 150, corners 152/162/172, user data size 190.
    const HostileCase cases[] = {
        {"magic", 0, {'Q'}, "Wrong file format!"},
        {"version", 3, {1}, "Wrong P3D version!"},
        {"no texture", 23, {0}, "NumTextures > 0"},
        {"no vertices", 112, {0, 0}, "MeshPtr->NumVertices > 0"},
        {"negative vertices", 112, {0xFF, 0xFF}, "MeshPtr->NumVertices > 0"},
        {"no triangles", 150, {0, 0}, "MeshPtr->NumPolys > 0"},
        {"corner 1", 152, {3, 0}, "MeshPtr->Poly[i].P1 >= 0"},
        {"corner 2", 162, {0xFF, 0xFF}, "MeshPtr->Poly[i].P2 >= 0"},
        {"corner 3", 172, {9, 0}, "MeshPtr->Poly[i].P3 >= 0"},
        {"group beyond the triangles", 98, {1, 0}, "texture groups"},
        {"negative group count", 100, {0xFF, 0xFF}, "texture groups"},
        {"light count", 40, {0xFF, 0xFF}, "damaged"},
        {"mesh count", 52, {0xFF, 0xFF}, "damaged"},
        {"user data size", 190, {0xFF, 0xFF, 0, 0}, "damaged"},
    };
    const std::vector<uint8_t> good = BuildSampleP3D(SampleTriangleModel());
    for (const HostileCase& c : cases) {
        std::vector<uint8_t> b = good;
        // Each case overwrites a fresh copy at its offset. A two-byte 0xFF 0xFF count reads as -1,
        // as the "negative vertices" case expects.
        std::copy(c.bytes.begin(), c.bytes.end(), b.begin() + static_cast<long>(c.offset));
        try {
            ParseP3D(b.data(), b.size(), All, false);
            ADD_FAILURE() << c.what << " accepted";
        } catch (const P3DReadFailure& f) {
            // Messages are matched as plain substrings, so brackets need no escaping here.
            EXPECT_NE(f.Message.find(c.message), String::npos) << c.what << ": " << f.Message;
        }
    }
}

TEST(P3DParse, OverlongNamesAreRefused)
{
    SampleP3DModel model = SampleTriangleModel();
    // A 256-character texture name is refused, and 255 characters is the longest that is accepted.
    model.Textures[0] = std::string(256, 'x');
    const std::vector<uint8_t> b = BuildSampleP3D(model);
    EXPECT_THROW(ParseP3D(b.data(), b.size(), All, false), P3DReadFailure);
    model.Textures[0] = std::string(255, 'x');
    const std::vector<uint8_t> ok = BuildSampleP3D(model);
    EXPECT_EQ(ParseP3D(ok.data(), ok.size(), All, false).Textures[0].size(), 255u);
}

}  // namespace
