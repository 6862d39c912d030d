/*
 * Loads P3D files into polygon objects through the scene fixture. The tests check that textures
 * are registered with the renderer, meshes are classified and LOD-linked, and lights and user data
 * are read. They also cover the loading modes: all meshes, one mesh renamed main, or a named mesh
 * with its level variants. Broken, missing or refused files end the process with code 255 and a
 * report. The huge-file test counts the bytes the process reads, showing that loading stops at the
 * records it needs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bytesread.h"
#include "fatalerror.h"
#include "polyobj.h"
#include "samplescene.h"
#include "scenefixture.h"
#include "stringop.h"

namespace {

using P3DLoad = SceneFixture;

// Does a linear search for an exact name match and returns the first index, or -1 when no mesh has
// that name.
int MeshIndex(const BK3DPOLYGONOBJECT& o, const char* name)
{
    for (int i = 0; i < o.NumMeshes; ++i)
        if (o.Mesh[i].Name == name)
            return i;
    return -1;
}

TEST_F(P3DLoad, TriangleModelIntoAPolygonObject)
{
    auto* o = new BK3DPOLYGONOBJECT("tri", P3DLOAD_ALL, "Triangle.P3D", "", 0);
    // The file name is stored lower-cased, whatever case was passed in.
    EXPECT_EQ(o->P3DFile, "triangle.p3d");
    ASSERT_EQ(o->NumTextures, 1);
    EXPECT_STREQ(o->ModelTexture[0].Name, "a.tga");
    EXPECT_NE(o->ModelTexture[0].TextureId, TEX_NOT_IN_LIST);
    EXPECT_EQ(BKRender->GetTextureRefCount("a.tga"), 1);
    ASSERT_EQ(o->NumMeshes, 1);
    EXPECT_EQ(o->NumLights, 0);
    EXPECT_EQ(o->MainMeshIndex, 0);
    EXPECT_EQ(o->TracingMeshIndex, 0);
    EXPECT_EQ(o->CollisionMeshIndex, -1);
    const BK3DMESH& m = o->Mesh[0];
    // These are the file's flags 7 plus the default-level flag added by classification.
    EXPECT_EQ(m.Flags, 0x7u | MESHFLAG_ISLODDEFAULT);
    EXPECT_EQ(m.CurrentLod, &m);
    EXPECT_EQ(m.Vertex[0].Shade, 127u);
    EXPECT_EQ(m.Poly[0].Color2, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(m.Poly[0].Normal.y, 1.0f);  // (V1 - V2) x (V3 - V2) of the file's corners
    EXPECT_FLOAT_EQ(o->ModelRadius, std::sqrt(2.0f));
    EXPECT_EQ(o->Moved, 1);
    // Deleting the only user releases its texture, so a.tga is no longer loaded.
    BKWorld->DeleteObject("tri", true);
    EXPECT_FALSE(BKRender->IsTextureLoaded("a.tga"));
}

TEST_F(P3DLoad, SampleCarMeshesLightsLevelsAndUserData)
{
    auto* o = new BK3DPOLYGONOBJECT("car", P3DLOAD_ALL, "samplecar.p3d", "", 0);
    ASSERT_EQ(o->NumMeshes, 11);
    ASSERT_EQ(o->NumLights, 2);
    EXPECT_EQ(o->Light[0].Name, "headlight_l");
    EXPECT_FLOAT_EQ(o->Light[0].Range, 12);
    EXPECT_FLOAT_EQ(o->Light[0].Direction.z, 1);
    EXPECT_FLOAT_EQ(o->Light[1].BoxMin.x, -1000000.0f);
    EXPECT_EQ(o->Light[1].LightUp, 0);
    ASSERT_EQ(o->UserDataSize, 4u);
    EXPECT_EQ(std::memcmp(o->UserData, "BRKN", 4), 0);
    const int main = MeshIndex(*o, "main"), wheel = MeshIndex(*o, "wheel");
    EXPECT_EQ(o->Mesh[main].LodMesh[0], &o->Mesh[MeshIndex(*o, "main.0")]);
    EXPECT_EQ(o->Mesh[main].LodMesh[3], &o->Mesh[MeshIndex(*o, "main.3")]);
    EXPECT_EQ(o->Mesh[wheel].LodMesh[4], &o->Mesh[MeshIndex(*o, "wheel.4")]);
    EXPECT_TRUE(o->Mesh[MeshIndex(*o, "gls_windscreen")].Flags & MESHFLAG_GLASS);
    EXPECT_FALSE(o->Mesh[MeshIndex(*o, "dest_door")].Flags & MESHFLAG_VISIBLE);
    EXPECT_FALSE(o->Mesh[MeshIndex(*o, "tracing")].Flags & MESHFLAG_VISIBLE);
    EXPECT_EQ(o->TracingMeshIndex, MeshIndex(*o, "tracing"));
    EXPECT_EQ(o->CollisionMeshIndex, MeshIndex(*o, "collision"));
    EXPECT_EQ(o->LodMeshIndex, MeshIndex(*o, "lod"));
    EXPECT_EQ(GetMeshListFromP3D("samplecar.p3d"),
              "main main.0 main.3 wheel wheel.4 gls_windscreen dest_door headl_left tracing collision lod");
}

TEST_F(P3DLoad, OneMeshModeMakesTheMeshMain)
{
    // In one-mesh mode the chosen mesh is renamed main and placed at the origin. Length is 0.4 for
    // this wheel alone, and no lights are loaded.
    auto* o = new BK3DPOLYGONOBJECT("wheel", P3DLOAD_ONEMESH, "samplecar.p3d", "wheel", 0);
    ASSERT_EQ(o->NumMeshes, 1);
    EXPECT_EQ(o->Mesh[0].Name, "main");
    EXPECT_EQ(o->Mesh[0].Flags, 0xFu | MESHFLAG_ISLODDEFAULT);
    EXPECT_FLOAT_EQ(o->Mesh[0].LocalPosition.x, 0);
    EXPECT_FLOAT_EQ(o->Length, 0.4f);
    EXPECT_EQ(o->NumLights, 0);
    // A mesh name that is not in the file is fatal in this mode.
    EXPECT_EXIT(new BK3DPOLYGONOBJECT("none", P3DLOAD_ONEMESH, "samplecar.p3d", "roof", 0),
                testing::ExitedWithCode(255), "Forced to select mesh");
}

TEST_F(P3DLoad, SelectionModeAddsTheVariantsByTheBestLevel)
{
    SampleP3DModel model = SampleTriangleModel();
    model.Meshes[0].Name = "wheel";
    for (const char* n : {"wheel.l0", "wheel.l3", "other"}) {
        model.Meshes.push_back(model.Meshes[0]);
        model.Meshes.back().Name = n;
    }
    WriteModel("variants.p3d", BuildSampleP3D(model));
    // With best level 2 the selection holds wheel and wheel.l3. At level 3 it gains one more
    // variant. "other" is not taken in either case.
    BKRender->SetBestLodLevel(2);
    auto* a = new BK3DPOLYGONOBJECT("a", P3DLOAD_SELECTION, "variants.p3d", "wheel", 0);
    EXPECT_EQ(a->NumMeshes, 2);
    EXPECT_EQ(a->Mesh[1].Name, "wheel.l3");
    BKRender->SetBestLodLevel(3);
    auto* b = new BK3DPOLYGONOBJECT("b", P3DLOAD_SELECTION, "variants.p3d", "wheel", 0);
    EXPECT_EQ(b->NumMeshes, 3);
    EXPECT_EXIT(new BK3DPOLYGONOBJECT("c", P3DLOAD_SELECTION, "variants.p3d", "roof", 0), testing::ExitedWithCode(255),
                "not contained in the P3D at all");
}

TEST_F(P3DLoad, TexturesBesideTheModelAndFolding)
{
    // One texture resolves in the model's own folder and the other under scene/.
    auto* o = new BK3DPOLYGONOBJECT("crate", P3DLOAD_ALL, "crates/crate.p3d", "", 0);
    EXPECT_STREQ(o->ModelTexture[0].Name, "crates/skin.tga");
    EXPECT_STREQ(o->ModelTexture[1].Name, "scene/body.tga");
    EXPECT_TRUE(o->Mesh[1].Flags & MESHFLAG_DETAIL);
}

struct BadFile {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* report;
};

TEST_F(P3DLoad, BrokenFilesEndWithTheirReports)
{
    std::vector<uint8_t> good = BuildSampleP3D(SampleTriangleModel());
    std::vector<uint8_t> wrongVersion = good;
    // Byte 3 holds the format version.
    wrongVersion[3] = 1;
    std::vector<uint8_t> badCorner = good;
    // Byte 152 is the triangle's first corner, and 7 lies past the mesh's vertices.
    badCorner[152] = 7;
    const BadFile cases[] = {
        {"truncated", std::vector<uint8_t>(good.begin(), good.begin() + 100), "damaged or ends early"},
        {"version", wrongVersion, "Wrong P3D version"},
        {"corner", badCorner, "MeshPtr->Poly\\[i\\].P1 >= 0"},
    };
    for (const BadFile& c : cases) {
        WriteModel("bad.p3d", c.bytes);
        EXPECT_EXIT(new BK3DPOLYGONOBJECT("bad", P3DLOAD_ALL, "bad.p3d", "", 0), testing::ExitedWithCode(255), c.report)
            << c.what;
    }
    EXPECT_EXIT(new BK3DPOLYGONOBJECT("missing", P3DLOAD_ALL, "nothere.p3d", "", 0), testing::ExitedWithCode(255),
                "couldn't be found");
}

// This is global so the hook, which takes no arguments, can reach the count taken just before the
// load.
uint64_t BytesReadBeforeTheLoad = 0;

// Ends a report by saying how much the process read since the load began.
[[noreturn]] void EndWithTheBytesRead()
{
    // Installed as FatalEndHook inside the death test. It exits with 255 itself, so the test sees
    // the same code as for other fatal reports. _Exit skips destructors and atexit handlers.
    uint64_t now = 0;
    BytesReadSoFar(now);
    std::fprintf(stderr, "\nbytes read by the load: %llu\n",
                 static_cast<unsigned long long>(now - BytesReadBeforeTheLoad));
    std::_Exit(255);
}

// A model file of 2 GB (sparse: it takes no room) is judged by its head and
// refused with the reader's report after a few bytes, also before a scan for
// mesh names, which reads a file to its end; what follows a model's records
// is no concern of the reader's and is not read.
TEST_F(P3DLoad, AHugeFileIsReadOnlyAsFarAsItsRecords)
{
    uint64_t before = 0, after = 0;
    // The test is skipped where the platform does not count the bytes a process reads.
    if (!BytesReadSoFar(before))
        GTEST_SKIP() << "the system does not count the bytes a process reads";
    const uint64_t size = 2000000000;
    const std::string file = root + "/Editor/huge.p3d";
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        uint8_t mode;
        const char* report;
    };
    const Case cases[] = {
        {"no P3D head", {}, P3DLOAD_ALL, "Wrong file format!"},
        {"version 3", {'P', '3', 'D', 3}, P3DLOAD_ALL, "Wrong P3D version!"},
        {"a P3D head and nothing behind it", {'P', '3', 'D', 2}, P3DLOAD_ALL, "NumTextures > 0"},
        {"no P3D head, meshes chosen by name", {}, P3DLOAD_SELECTION, "Wrong file format!"},
    };
    for (const Case& c : cases) {
        // Each case writes its head at the start of a 2 GB sparse file, and the rest of the file
        // reads as zeros.
        ASSERT_TRUE(WriteSparseFile(file, c.head, size));
        // The pattern requires the report followed by a byte count of at most six digits, so less
        // than a million bytes were read before the failure.
        EXPECT_EXIT(
            {
                FatalEndHook = EndWithTheBytesRead;
                BytesReadSoFar(BytesReadBeforeTheLoad);
                new BK3DPOLYGONOBJECT("huge", c.mode, "huge.p3d", "main", 0);
            },
            testing::ExitedWithCode(255), std::string(c.report) + "(.|\n)*bytes read by the load: [0-9]{1,6}\n")
            << c.what;
    }

    // A valid model followed by zeros up to 2 GB must load after reading less than 1 MiB.
    ASSERT_TRUE(WriteSparseFile(file, BuildSampleP3D(SampleTriangleModel()), size));
    ASSERT_TRUE(BytesReadSoFar(before));
    auto* o = new BK3DPOLYGONOBJECT("huge", P3DLOAD_ALL, "huge.p3d", "", 0);
    ASSERT_TRUE(BytesReadSoFar(after));
    EXPECT_EQ(o->NumMeshes, 1);
    EXPECT_LT(after - before, uint64_t{1} << 20);
    BKWorld->DeleteObject("huge", true);
}

TEST_F(P3DLoad, TextureShadeLevels)
{
    // Level = 127 x the shading parameter, kept within the seven level bits.
    std::ofstream(root + "/Textures/shading/spec05.tex", std::ios::binary)
        << "\r\n\r\ndefault\r\nspecularvertex\r\nhigh\r\nshading/specmask.tga\r\n0.5\r\n8\r\n0.5\r\n";
    // spec05 gets its own .tex and a copy of an existing image. Its expected level 63 is 127 x 0.5
    // = 63.5 rounded down. The other two textures keep the full 127.
    std::filesystem::copy_file(root + "/Textures/shading/specvertex.tga", root + "/Textures/shading/spec05.tga");
    struct Case {
        const char* texture;
        uint32_t level;
    };
    const Case cases[] = {{"shading/spec05.tga", 63}, {"shading/specvertex.tga", 127}, {"a.tga", 127}};
    int n = 0;
    for (const Case& c : cases) {
        SampleP3DModel model = SampleTriangleModel();
        model.Textures = {c.texture};
        const std::string file = "shiny" + std::to_string(n) + ".p3d";
        WriteModel(file, BuildSampleP3D(model));
        auto* o = new BK3DPOLYGONOBJECT(file.c_str(), P3DLOAD_ALL, file.c_str(), "", 0);
        EXPECT_EQ(o->Mesh[0].Poly[0].Shade1, c.level) << c.texture;
        EXPECT_EQ(o->Mesh[0].Poly[0].Shade3, c.level) << c.texture;
        ++n;
    }
}

}  // namespace
