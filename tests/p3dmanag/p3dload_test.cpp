#include "bytesread.h"
#include "bytewriter.h"
#include "p3dmanag2.h"
#include "p3dtestmodel.h"
#include "p3dwalker.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

namespace {

void ThrowingHandler(const String&) {}

class P3DLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        P3DSetFailureHandler(ThrowingHandler);
        ResetP3DTables();
    }
    void TearDown() override { P3DSetFailureHandler(nullptr); }

    // A model with two meshes, several textures and kinds, lights and a user block.
    std::vector<uint8_t> RichModelBytes()
    {
        P3DAllocMeshes(2);
        P3DNumMeshes = 2;
        SetTestMesh(0, "main", 5,
                    {{"Wall.TGA", Shining, 0, 1, 2},
                     {"road.tga", Flat, 1, 2, 3},
                     {"wall.tga", Gouraud, 2, 3, 4},
                     {"road.tga", GouraudMetal, 0, 2, 4}});
        SetTestMesh(1, "door", 4, {{"glass.tga", GouraudMetalEnv, 0, 1, 2}, {"road.tga", FlatMetal, 1, 2, 3}});
        P3DMesh[1].Flags = 2;
        P3DMesh[1].Pos = {1.5f, -2, 0.25f};
        P3DNumLights = 2;
        P3DLight[0] = {"front", 1, 2, 3, 10, 0x00FF8000, 1, 0, 1};
        P3DLight[1] = {"rear", -1, 2, -3, 5, 0x000000FF, 0, 1, 1};
        P3DModelSize = {4, 2, 6};
        P3DUserData.Data = {1, 2, 3, 4, 5};
        P3DUserData.Size = 5;
        return P3DBuildFile();
    }
};

String FailureOf(const std::string& path)
{
    return P3DFailureOf([&] { P3DLoad(path); });
}

TEST_F(P3DLoadTest, WrittenFileReadsAndWritesTheSameBytes)
{
    ScratchDir dir;
    std::vector<uint8_t> first = RichModelBytes();
    ASSERT_EQ(WalkP3D(first).error, "");
    dir.Write("rich.p3d", first);
    ResetP3DTables();
    ASSERT_EQ(P3DLoad(dir / "rich.p3d"), 0);
    EXPECT_EQ(P3DNumMeshes, 2);
    EXPECT_EQ(P3DMesh[0].Poly[0].Texture, "wall.tga");
    EXPECT_EQ(P3DLight[1].Name, "rear");
    EXPECT_EQ(P3DUserData.Size, 5u);
    EXPECT_EQ(P3DBuildFile(), first);
}

TEST_F(P3DLoadTest, PolygonsTakeTextureAndKindFromTheRuns)
{
    ScratchDir dir;
    dir.Write("rich.p3d", RichModelBytes());
    ASSERT_EQ(P3DLoad(dir / "rich.p3d"), 0);
    // Mesh 0 in file order: wall Gouraud, wall Shining, road Flat, road GouraudMetal.
    const P3DMESH& m = P3DMesh[0];
    EXPECT_EQ(m.Poly[0].Texture, "wall.tga");
    EXPECT_EQ(m.Poly[0].Kind, Gouraud);
    EXPECT_EQ(m.Poly[1].Kind, Shining);
    EXPECT_EQ(m.Poly[2].Texture, "road.tga");
    EXPECT_EQ(m.Poly[3].Kind, GouraudMetal);
}

TEST_F(P3DLoadTest, MissingFileKeepsThePreviousUserBlock)
{
    P3DUserData.Data = {9};
    P3DUserData.Size = 1;
    EXPECT_EQ(P3DLoad("/nonexistent/x.p3d"), -1);
    EXPECT_EQ(P3DUserData.Size, 1u);
}

// A file read after one with a user block carries only its own block, also
// when that is empty, and writes it back so.
TEST_F(P3DLoadTest, EachFileBringsItsOwnUserBlock)
{
    ScratchDir dir;
    dir.Write("rich.p3d", RichModelBytes());
    SetOneTriangleModel();
    const std::vector<uint8_t> plain = P3DBuildFile();
    dir.Write("plain.p3d", plain);
    ASSERT_EQ(P3DLoad(dir / "rich.p3d"), 0);
    ASSERT_EQ(P3DUserData.Size, 5u);
    ASSERT_EQ(P3DLoad(dir / "plain.p3d"), 0);
    EXPECT_EQ(P3DUserData.Size, 0u);
    EXPECT_TRUE(P3DUserData.Data.empty());
    EXPECT_EQ(P3DBuildFile(), plain);
}

TEST_F(P3DLoadTest, BrokenFilesAreRefused)
{
    std::vector<uint8_t> good = RichModelBytes();
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> b = good;
        for (size_t i = 0; i < bytes.size(); ++i)
            b[at + i] = bytes[i];
        return b;
    };
    // Offsets in the rich model: LIGHTS tag at 16+3+4+1+9+9+10 = 52, its count at 62.
    const size_t lightCount = 62;
    ASSERT_EQ(good[lightCount], 2);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"version 3", with(3, {3})},
        {"wrong magic", with(0, {'P', '3', 'E'})},
        {"wrong TEX tag", with(16, {'T', 'E', 'Y'})},
        {"257 lights", with(lightCount, {0x01, 0x01})},
        {"negative light count", with(lightCount, {0xFF, 0xFF})},
        {"empty file", {}},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("bad.p3d", c.bytes);
        EXPECT_EQ(P3DLoad(dir / "bad.p3d"), -1);
    }
    // Every cut of the file ends early and is refused.
    for (size_t n = 0; n < good.size(); ++n) {
        dir.Write("cut.p3d", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
        ASSERT_EQ(P3DLoad(dir / "cut.p3d"), -1) << n;
    }
}

// A file of 4 GB (sparse: it takes no room) is read only as far as its
// records go: a head that is no P3D head of a known version, or records that
// do not follow it, are refused after a few bytes; what follows a model's
// records is no concern of the reader's and is not read.
TEST_F(P3DLoadTest, AHugeFileIsReadOnlyAsFarAsItsRecords)
{
    const std::vector<uint8_t> rich = RichModelBytes();
    struct Case {
        const char* what;
        std::vector<uint8_t> head;
        int result;
    };
    const Case cases[] = {
        {"no P3D head", {}, -1},
        {"version 3", {'P', '3', 'D', 3}, -1},
        {"a P3D head and nothing behind it", {'P', '3', 'D', 2}, -1},
        {"a model and nothing behind it", rich, 0},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetP3DTables();
        ASSERT_TRUE(WriteSparseFile(dir / "huge.p3d", c.head, uint64_t{4} << 30));
        uint64_t before = 0, after = 0;
        if (!BytesReadSoFar(before))
            GTEST_SKIP() << "the system does not count the bytes a process reads";
        EXPECT_EQ(P3DLoad(dir / "huge.p3d"), c.result);
        ASSERT_TRUE(BytesReadSoFar(after));
        EXPECT_LT(after - before, uint64_t{1} << 20);
    }
    EXPECT_EQ(P3DBuildFile(), rich);
}

TEST_F(P3DLoadTest, TextureRunsBeyondTheTrianglesAreRefused)
{
    SetOneTriangleModel();
    std::vector<uint8_t> b = P3DBuildFile();
    // The one texture group of the one-triangle file begins at offset 65 + 5 + 28.
    const size_t group = 98;
    ASSERT_EQ(b[group + 6], 1);  // Gouraud count
    ScratchDir dir;
    for (uint8_t first : {1, 0xFF}) {
        std::vector<uint8_t> bad = b;
        bad[group] = first;
        bad[group + 1] = first == 0xFF ? 0xFF : 0;
        dir.Write("bad.p3d", bad);
        EXPECT_EQ(P3DLoad(dir / "bad.p3d"), -1);
    }
    std::vector<uint8_t> bad = b;
    bad[group + 6] = 2;
    dir.Write("bad.p3d", bad);
    EXPECT_EQ(P3DLoad(dir / "bad.p3d"), -1);
}

TEST_F(P3DLoadTest, MalformedContentGivesTheAssertionReports)
{
    SetOneTriangleModel();
    std::vector<uint8_t> b = P3DBuildFile();
    ScratchDir dir;
    std::vector<uint8_t> noVertices = b;
    noVertices[112] = 0;  // vertex count behind the texture group
    dir.Write("a.p3d", noVertices);
    EXPECT_NE(FailureOf(dir / "a.p3d").find("Annahme 'TempShort > 0' nicht zutreffend!"), String::npos);
}

// A version 1 file: one mesh without tags, positions relative to a corner.
std::vector<uint8_t> VersionOneFile(int lights)
{
    ByteWriter w;
    w.Bytes("P3D", 3);
    w.U8(1);
    w.Zeros(12 + 6);
    w.F32(4);
    w.F32(2);
    w.F32(6);
    w.U8(0);
    w.U8(2);
    w.I16(0);
    w.FixedString("ROAD", 18);
    for (int16_t c : {0, 0, 1, 0, 0, 0})
        w.I16(c);
    w.I16(1);
    w.FixedString("ABCDEFGHIJKLMNOPQR", 18);
    for (int16_t c : {0, 0, 0, 0, 0, 1})
        w.I16(c);
    w.I16(3);
    for (float v : {2.f, 1.f, -6.f, 0.f, 0.f, 0.f, 4.f, 2.f, 0.f})
        w.F32(v);
    w.I16(2);
    for (int i = 0; i < 2; ++i) {
        w.I16(0);
        w.F32(0);
        w.F32(0);
        w.I16(1);
        w.F32(1);
        w.F32(0);
        w.I16(2);
        w.F32(0);
        w.F32(1);
    }
    w.I16(static_cast<int16_t>(lights));
    for (int i = 0; i < lights; ++i) {
        w.F32(2);
        w.F32(1);
        w.F32(-6);
        w.F32(10);
        w.U32(0xFFFFFF);
        w.U8(1);
        w.U8(0);
        w.U8(1);
    }
    return w.Data();
}

TEST_F(P3DLoadTest, VersionOneReadsAndWrites)
{
    ScratchDir dir;
    dir.Write("old.p3d", VersionOneFile(3));
    ASSERT_EQ(P3DLoad(dir / "old.p3d"), 0);
    const P3DMESH& m = P3DMesh[0];
    EXPECT_EQ(m.Name, "main");
    EXPECT_EQ(m.Flags, 7);
    EXPECT_EQ(m.Length, 4);
    EXPECT_EQ(m.Vertex[0].x, 0);
    EXPECT_EQ(m.Vertex[0].y, 0);
    EXPECT_EQ(m.Vertex[0].z, -3);
    EXPECT_EQ(P3DRenderInfo[0].TextureName, "road.tga");
    EXPECT_EQ(P3DRenderInfo[1].TextureName, "abcdefghijklmnopqr.tga");
    EXPECT_EQ(m.Poly[0].Kind, Gouraud);
    EXPECT_EQ(m.Poly[1].Texture, "abcdefghijklmnopqr.tga");
    EXPECT_EQ(m.Poly[1].Kind, Shining);
    ASSERT_EQ(P3DNumLights, 3);
    EXPECT_EQ(P3DLight[2].Name, "light2");
    EXPECT_EQ(P3DLight[2].X, 0);
    EXPECT_EQ(P3DLight[2].Y, 0);
    EXPECT_EQ(P3DLight[2].Z, -3);

    P3DSave(dir / "new.p3d");
    std::string written = dir.Read("new.p3d");
    std::vector<uint8_t> first(written.begin(), written.end());
    EXPECT_EQ(WalkP3D(first).error, "");
    ResetP3DTables();
    ASSERT_EQ(P3DLoad(dir / "new.p3d"), 0);
    EXPECT_EQ(P3DBuildFile(), first);
}

TEST_F(P3DLoadTest, ACornerOutsideItsMeshGivesTheReadersReport)
{
    // P2 of the first triangle set to the vertex count (3): the reader names the
    // mesh it reads, the old reader its one mesh.
    SetOneTriangleModel();
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        size_t p2;  // offset of the first triangle's P2
        const char* text;
    } cases[] = {
        {"version 2", P3DBuildFile(), 114 + 36 + 2 + 10,
         "'P3DMesh[m].Poly[i].P2 >= 0 && P3DMesh[m].Poly[i].P2 < P3DMesh[m].NumVertices'"},
        {"version 1", VersionOneFile(0), 36 + 2 * 32 + 2 + 36 + 2 + 10,
         "'P3DMesh[0].Poly[i].P2 >= 0 && P3DMesh[0].Poly[i].P2 < P3DMesh[0].NumVertices'"},
    };
    ScratchDir dir;
    for (Case& c : cases) {
        c.file[c.p2] = 3;
        dir.Write("corner.p3d", c.file);
        EXPECT_NE(FailureOf(dir / "corner.p3d").find(c.text), String::npos) << c.name;
    }
}

TEST_F(P3DLoadTest, VersionOneLimits)
{
    ScratchDir dir;
    dir.Write("none.p3d", VersionOneFile(0));
    EXPECT_EQ(P3DLoad(dir / "none.p3d"), 0);
    EXPECT_EQ(P3DNumLights, 0);
    std::vector<uint8_t> many = VersionOneFile(0);
    many[many.size() - 2] = 0x01;
    many[many.size() - 1] = 0x01;  // 257 lights
    dir.Write("many.p3d", many);
    EXPECT_EQ(P3DLoad(dir / "many.p3d"), -1);
}

}  // namespace
