/*
 * Tests that build and save P3D files from the global P3D tables. Each test installs a report
 * handler and resets the tables first, then removes the handler; P3DFailureOf collects the reports
 * that building or saving raises. The tests check exact sizes and chunk lengths in the built
 * bytes, the dropping and reordering of polygons into texture runs, that limit errors leave the
 * target file untouched, and that without a handler the process exits.
 */
#include "p3dmanag2.h"
#include "p3dtestmodel.h"
#include "p3dwalker.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Installed in SetUp so reports go here instead of the default, which ends the process, as the
// death test shows.
void ThrowingHandler(const String&) {}

class P3DSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P3DSetFailureHandler(ThrowingHandler);
        ResetP3DTables();
    }
    void TearDown() override { P3DSetFailureHandler(nullptr); }
};

uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to uint32_t before the 24-bit shift so a byte of 128 or more does
    // not shift into an int's sign bit.
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

TEST_F(P3DSaveTest, OneTriangleFileIs194BytesWithExactSizes)
{
    SetOneTriangleModel();
    std::vector<uint8_t> b = P3DBuildFile();
    ASSERT_EQ(b.size(), 194u);
    EXPECT_EQ(String(b.begin(), b.begin() + 3), "P3D");
    EXPECT_EQ(b[3], 2);
    // Each value is a chunk's size field, read little-endian at the offset that follows its tag.
    EXPECT_EQ(U32At(b, 19), 7u);    // TEX
    EXPECT_EQ(U32At(b, 36), 2u);    // LIGHTS
    EXPECT_EQ(U32At(b, 48), 130u);  // MESHES
    EXPECT_EQ(U32At(b, 61), 117u);  // SUBMESH
    EXPECT_EQ(String(b.end() - 12, b.end() - 8), "USER");
    EXPECT_EQ(U32At(b, 186), 4u);
    // The user block holds no data, yet its size field is 4: it counts the 4-byte length field
    // that follows.
    EXPECT_EQ(U32At(b, 190), 0u);
    EXPECT_EQ(WalkP3D(b).error, "");
}

TEST_F(P3DSaveTest, DegeneratePolygonsAreDropped)
{
    struct Case {
        std::initializer_list<TestPoly> polys;
        int16_t left;
    };
    // A polygon with two equal corners is degenerate. Case 1 drops {1,1,2} and {2,3,2}, leaving 3;
    // cases 2 and 3 contain only degenerate polygons, and one polygon remains.
    const Case cases[] = {
        {{{"a", 0, 0, 1, 2}, {"a", 0, 1, 1, 2}, {"a", 0, 2, 3, 2}, {"a", 0, 1, 2, 3}, {"a", 0, 0, 2, 3}}, 3},
        {{{"a", 0, 0, 0, 2}}, 1},
        {{{"a", 0, 0, 0, 2}, {"a", 0, 1, 3, 3}}, 1},
    };
    for (const Case& c : cases) {
        ResetP3DTables();
        P3DAllocMeshes(1);
        P3DNumMeshes = 1;
        SetTestMesh(0, "main", 4, c.polys);
        std::vector<uint8_t> b = P3DBuildFile();
        EXPECT_EQ(P3DMesh[0].NumPolys, c.left);
        EXPECT_EQ(WalkP3D(b).triangles, c.left);
    }
    // All degenerate: the last one stays.
    EXPECT_EQ(P3DMesh[0].Poly[0].P2, 3);
}

TEST_F(P3DSaveTest, TexturesNumberedByFirstUseAcrossMeshes)
{
    P3DAllocMeshes(2);
    P3DNumMeshes = 2;
    // "A.TGA" is folded to "a.tga", so it joins the same texture number and is stored lower-case.
    SetTestMesh(0, "main", 3, {{"b.tga", 0, 0, 1, 2}, {"A.TGA", 0, 0, 1, 2}, {"a.tga", 2, 0, 1, 2}});
    SetTestMesh(1, "door", 3, {{"c.tga", 5, 0, 1, 2}, {"a.tga", 0, 0, 1, 2}});
    P3DWalk w = WalkP3D(P3DBuildFile());
    ASSERT_EQ(w.error, "");
    EXPECT_EQ(w.textureNames, (std::vector<std::string>{"b.tga", "a.tga", "c.tga"}));
    EXPECT_EQ(P3DMesh[0].Poly[1].Texture, "a.tga");
    // TexInfo is indexed by file-wide texture number: in mesh 1, a.tga's one-polygon run comes
    // first, so c.tga (number 2) starts at polygon 1.
    EXPECT_EQ(P3DMesh[1].TexInfo[2].FirstPoly, 1);  // c.tga after a.tga's run in mesh 1
    EXPECT_EQ(P3DMesh[1].TexInfo[1].KindCount[0], 1);
}

TEST_F(P3DSaveTest, RunsInKindOrderKeepingPolygonOrder)
{
    P3DAllocMeshes(1);
    P3DNumMeshes = 1;
    SetTestMesh(0, "main", 8,
                {{"t", Shining, 0, 1, 2},
                 {"t", Flat, 1, 2, 3},
                 {"t", Gouraud, 2, 3, 4},
                 {"t", Flat, 3, 4, 5},
                 {"t", GouraudMetalEnv, 4, 5, 6}});
    P3DBuildFile();
    std::vector<int16_t> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(P3DMesh[0].SortedPoly[static_cast<size_t>(i)].P1);
    // P1 marks each polygon's input position: Flat (1, 3) comes first, then Gouraud (2),
    // GouraudMetalEnv (4) and Shining (0), with input order kept within a kind.
    EXPECT_EQ(order, (std::vector<int16_t>{1, 3, 2, 4, 0}));
}

TEST_F(P3DSaveTest, UserBlockSizeCountsItsLength)
{
    SetOneTriangleModel();
    P3DUserData.Data.assign(10, 0xAB);
    P3DUserData.Size = 10;
    std::vector<uint8_t> b = P3DBuildFile();
    EXPECT_EQ(b.size(), 204u);
    // 10 data bytes plus the 4-byte length: 14, and the file grows from 194 to 204 bytes.
    EXPECT_EQ(U32At(b, 186), 14u);
}

TEST_F(P3DSaveTest, LimitsAreRefusedBeforeAnyFileIsTouched)
{
    struct Case {
        const char* what;
        void (*setup)();
        const char* report;
    };
    const Case cases[] = {
        {"256 lights", [] { P3DNumLights = 256; }, "\nP3D files cannot have more than 255 lights!"},
        {"kind 6", [] { P3DMesh[0].Poly[0].Kind = 6; }, "TotalPolyIndex == P3DMesh[m].NumPolys"},
        {"no meshes", [] { P3DNumMeshes = 0; }, "Annahme 'P3DNumMeshes > 0' nicht zutreffend!"},
        {"256 textures",
         [] {
             P3DAllocPolys(0, 256);
             P3DMesh[0].NumPolys = 256;
             for (int i = 0; i < 256; ++i) {
                 P3DTEXPOLYGON& p = P3DMesh[0].Poly[static_cast<size_t>(i)];
                 p.Texture = "t" + std::to_string(i) + ".tga";
                 p.P1 = 0;
                 p.P2 = 1;
                 p.P3 = 2;
             }
         },
         "\nP3D files cannot have more than 255 textures!"},
        {"long name", [] { P3DMesh[0].Name.assign(256, 'n'); }, "cannot have more than 255 characters!"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("old.p3d", std::string("old contents"));
        SetOneTriangleModel();
        c.setup();
        // Static so the capture-less lambda below can name it.
        static std::string path;
        path = dir / "old.p3d";
        String report = P3DFailureOf([] { P3DSave(path); });
        EXPECT_NE(report.find(c.report), String::npos) << report;
        // Every report in this table begins with "Error!\n".
        EXPECT_EQ(report.rfind("Error!\n", 0), 0u);
        // The file keeps its old contents, so these checks run before the output is opened.
        EXPECT_EQ(dir.Read("old.p3d"), "old contents");
    }
}

TEST_F(P3DSaveTest, ExactlyTwoHundredFiftyFiveLightsAreWritten)
{
    SetOneTriangleModel();
    // 255 is the highest light count accepted; 256 is refused above.
    P3DNumLights = 255;
    for (int i = 0; i < 255; ++i)
        P3DLight[i].Name = "l";
    P3DWalk w = WalkP3D(P3DBuildFile());
    EXPECT_EQ(w.error, "");
    EXPECT_EQ(w.lights, 255);
}

// The report gives the system's number and its reason, also for a failure
// that the saver finds itself (a chain of links that never ends).
TEST_F(P3DSaveTest, UncreatableOutputFailsWithItsMessage)
{
    ScratchDir dir;
    SetOneTriangleModel();
    // The link points to itself, so opening it fails with "too many levels of symbolic links".
    std::filesystem::create_symlink("loop.p3d", dir / "loop.p3d");
    const struct {
        std::string name, reason;
    } cases[] = {
        {"missing/car.p3d", "Error code: 2 (No such file or directory)"},
        {"loop.p3d", "Error code: 40 (Too many levels of symbolic links)"},
    };
    for (const auto& c : cases) {
        static std::string path;
        path = dir / c.name;
        String report = P3DFailureOf([] { P3DSave(path); });
        EXPECT_EQ(report, "Can't create output file '" + path + "' for writing!\n" + c.reason + "\n");
    }
}

TEST_F(P3DSaveTest, SaveReplacesAnExistingFileWhole)
{
    ScratchDir dir;
    dir.Write("car.p3d", std::string("old"));
    SetOneTriangleModel();
    P3DSave(dir / "car.p3d");
    // The result is exactly the 194-byte one-triangle file, so nothing of the old contents stays
    // after it.
    EXPECT_EQ(dir.Read("car.p3d").size(), 194u);
}

using P3DSaveDeathTest = P3DSaveTest;
TEST_F(P3DSaveDeathTest, DefaultReportEndsTheProcessWithMinusOne)
{
    SetOneTriangleModel();
    P3DNumLights = 256;
    P3DSetFailureHandler(nullptr);
    // With no handler, the 256-light report ends the process; exit status 255 is -1 taken as an
    // 8-bit status.
    EXPECT_EXIT(P3DBuildFile(), ::testing::ExitedWithCode(255), "");
}

}  // namespace
