// Import: P3D textures become host materials, meshes become host objects.
#include "bytesread.h"
#include "bytewriter.h"
#include "filterfixture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Each test starts from the host and game folder that SetUp stores, so texture lookups and
// material creation go to the host objects the fixture checks.
class ImportTest : public FilterTest {
protected:
    void SetUp() override
    {
        UseHost();
        StoreGameFolder();
    }
    // Indexes the host's material list directly; callers assert MaterialCount first, so m must
    // stay below it.
    const tMaterial& Material(int m) { return direct3d.Materials()[m]; }
};

TEST_F(ImportTest, TexturesAreLookedForBesideTheFileThenInTheGame)
{
    // The file on disk is named Beside.TGA while the model asks for beside.tga: the expected path
    // keeps the disk's spelling, so the lookup ignores case and reports the file it found.
    dir.Write("models/Beside.TGA", "x");
    // This texture exists only in the game folder, so it is found only by the second search, under
    // the folder's own Textures spelling.
    dir.Write("Brakkon/Textures/ingame.tga", "x");
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1,
               {{"beside.tga", Gouraud},
                {"ingame.tga", Gouraud},
                {"missing.tga", Gouraud},
                {"noext", Gouraud},
                {"two.dots.tga", Gouraud}});
    WriteModel(dir / "models/car.p3d");
    ASSERT_EQ(DoImport(dir / "models/car.p3d"), 1);
    ASSERT_EQ(direct3d.MaterialCount(), 5);
    struct Case {
        std::string path;
        std::string name;
    };
    // Found textures keep the path found; a missing one gets gameFolder + "/textures/" + its name
    // plus a "\nTexture not Found!" line. The material name is the text before the first dot:
    // "two.dots.tga" gives "two", and "noext", having no dot, gives "".
    const Case expected[] = {
        {dir / "models/Beside.TGA", "Beside"},
        {gameFolder + "/Textures/ingame.tga", "ingame"},
        {gameFolder + "/textures/missing.tga\nTexture not Found!", "missing"},
        {gameFolder + "/textures/noext\nTexture not Found!", ""},
        {gameFolder + "/textures/two.dots.tga\nTexture not Found!", "two"},
    };
    for (int m = 0; m < 5; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(Material(m).TexturePath, expected[m].path);
        EXPECT_EQ(Material(m).Name, expected[m].name);
    }
    // Missing textures are recorded in the path only; no message box is shown for them.
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(ImportTest, MaterialsAreMadeWithTheFiltersSettings)
{
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1, {{"a.tga", Gouraud}});
    WriteModel(dir / "a.p3d");
    ASSERT_EQ(DoImport(dir / "a.p3d"), 1);
    ASSERT_EQ(direct3d.MaterialCount(), 1);
    // One texture gives one material, made with fixed values rather than anything read from the
    // model.
    const tMaterial& m = Material(0);
    for (float c : m.Colour)
        EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(m.Power, 80.0f);
    EXPECT_EQ(m.SecondTexture, -1);
    EXPECT_EQ(m.Stages, 3u);
    EXPECT_EQ(m.ColourOp1, D3DTOP_MODULATE);
    EXPECT_EQ(m.AlphaOp1, D3DTOP_DISABLE);
    EXPECT_EQ(m.ColourOp2, D3DTOP_ADD);
    EXPECT_EQ(m.AlphaOp2, D3DTOP_DISABLE);
    EXPECT_EQ(m.SourceBlend, D3DBLEND_SRCALPHA);
    EXPECT_EQ(m.DestBlend, D3DBLEND_INVSRCALPHA);
    EXPECT_EQ(m.Flags[0], 0);
    EXPECT_EQ(m.Flags[1], 128);
    EXPECT_EQ(m.Flags[2], 1);
    EXPECT_EQ(m.Reserved[0], 0u);
    EXPECT_EQ(m.Reserved[1], 0u);
    EXPECT_EQ(m.Lit, 1);
}

// The import knows host materials 0 to 255 by their texture: a material the
// host numbers 256 is made, but no polygon is given it.
TEST_F(ImportTest, MaterialsBeyondTheNameTableAreMadeButNotGiven)
{
    // With 250 materials already in the host, the seven new textures are numbered 250 to 256.
    // Faces 0 to 5 get 250 to 255; the seventh texture's material 256 is created but falls outside
    // the 0 to 255 table, so face 6 keeps tFace's default material.
    for (int m = 0; m < 250; ++m)
        direct3d.CreateMaterial(1, 1, 1, 1, 1, 80, "old.tga", nullptr, nullptr, nullptr, "old", 3, D3DTOP_MODULATE,
                                D3DTOP_DISABLE, D3DTOP_ADD, D3DTOP_DISABLE, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0,
                                128, 1, 0, 0, 1);
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1,
               {{"t0.tga", Gouraud},
                {"t1.tga", Gouraud},
                {"t2.tga", Gouraud},
                {"t3.tga", Gouraud},
                {"t4.tga", Gouraud},
                {"t5.tga", Gouraud},
                {"t6.tga", Gouraud}});
    WriteModel(dir / "many.p3d");
    ASSERT_EQ(DoImport(dir / "many.p3d"), 1);
    ASSERT_EQ(direct3d.MaterialCount(), 257);
    ASSERT_EQ(objects.ObjectCount(), 1);
    const tFace* faces = objects.Object(0)->Faces();
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(faces[j].Material, 250 + j) << j;
    EXPECT_EQ(faces[6].Material, tFace().Material);
}

TEST_F(ImportTest, MeshesBecomeObjectsWithPositionAddedAndXMirrored)
{
    ResetModel();
    // body.tga is used in both meshes but gives one material, so three textures make three
    // materials, numbered by first use: body 0, glass 1, tyre 2.
    AddBoxMesh("main", 3, {0, 0, 0}, 1, 0.5f, 2, {{"body.tga", Gouraud}, {"glass.tga", Shining}});
    AddBoxMesh("wheel", 2, {1.5f, -0.25f, 3}, 0.25f, 0.25f, 0.5f, {{"tyre.tga", Flat}, {"body.tga", Gouraud}});
    WriteModel(dir / "car.p3d");
    ASSERT_EQ(DoImport(dir / "car.p3d"), 1);
    ASSERT_EQ(objects.ObjectCount(), 2);
    ASSERT_EQ(direct3d.MaterialCount(), 3);

    tObject* wheel = objects.Object(1);
    EXPECT_STREQ(wheel->Name(), "wheel");
    ASSERT_EQ(wheel->VertexCount(), 8);
    ASSERT_EQ(wheel->FaceCount(), 2);
    const P3DMESH& mesh = P3DMesh[1];
    for (int i = 0; i < 8; ++i) {
        const tVertex& v = wheel->Vertices()[i];
        const P3DVERTEX& p = mesh.Vertex[static_cast<size_t>(i)];
        // The mesh position is added to each vertex, then x is negated: a stored x of 0.5 becomes
        // -(0.5 + 1.5) = -2.0, while y and z only move.
        EXPECT_EQ(v.x, -(p.x + 1.5f));
        EXPECT_EQ(v.y, p.y - 0.25f);
        EXPECT_EQ(v.z, p.z + 3);
    }
    for (int j = 0; j < 2; ++j) {
        const tFace& f = wheel->Faces()[j];
        const P3DTEXPOLYGON& p = mesh.Poly[static_cast<size_t>(j)];
        EXPECT_EQ(f.P1, p.P1);
        EXPECT_EQ(f.P2, p.P2);
        EXPECT_EQ(f.P3, p.P3);
        EXPECT_EQ(f.U1, p.U1);
        EXPECT_EQ(f.V2, p.V2);
        EXPECT_EQ(f.U3, p.U3);
        // The import does not copy normals; a non-zero length shows the host computed them from
        // the corners.
        EXPECT_NE(f.nx * f.nx + f.ny * f.ny + f.nz * f.nz, 0.0f) << "normals are the host's to compute";
        // No texture files exist here, so each face's texture name carries the not-found line the
        // import appends.
        EXPECT_STREQ(direct3d.TextureSet()->GetName(Material(f.Material).FirstTexture),
                     (p.Texture + "\nTexture not Found!").c_str());
    }
    // Only the material of Shining polygons is marked.
    EXPECT_EQ(Material(0).Shining, 0);  // body.tga
    EXPECT_EQ(Material(1).Shining, 1);  // glass.tga
    EXPECT_EQ(Material(2).Shining, 0);  // tyre.tga
}

// Layout written below: "P3D", version 1, 18 zero bytes, length/height/depth floats, a zero byte,
// texture count, then per texture an I16, an 18-byte name and six I16 kind counts, then vertices,
// polygons with three (index, u, v) corners, and lights.
TEST_F(ImportTest, OldFormatImportsAsOneMainObject)
{
    // Version 1: one mesh without chunk tags, vertices measured from a corner.
    ByteWriter w;
    w.Bytes("P3D", 3);
    w.U8(1);
    w.Zeros(18);
    for (float v : {4.0f, 2.0f, 6.0f})
        w.F32(v);  // length, height, depth
    w.Zeros(1);
    w.U8(1);  // textures
    w.I16(0);
    w.FixedString("WOOD", 18);
    for (int k = 0; k < 6; ++k)
        w.I16(k == Shining ? 1 : 0);
    w.I16(3);
    for (float v : {0.0f, 0.0f, -6.0f, 4.0f, 0.0f, -6.0f, 0.0f, 2.0f, 0.0f})
        w.F32(v);
    w.I16(1);
    for (int corner = 0; corner < 3; ++corner) {
        w.I16(static_cast<int16_t>(corner));
        // Corner 2 gets u 0.5 * 2 = 1.0, which is the U3 checked at the end.
        w.F32(0.5f * corner);
        w.F32(1);
    }
    w.I16(0);  // lights
    dir.Write("old.p3d", w.Data());

    ASSERT_EQ(DoImport(dir / "old.p3d"), 1);
    ASSERT_EQ(objects.ObjectCount(), 1);
    tObject* o = objects.Object(0);
    EXPECT_STREQ(o->Name(), "main");
    ASSERT_EQ(o->VertexCount(), 3);
    // Centred on the model: x - 2, y - 1, z + 3, then x mirrored.
    EXPECT_EQ(o->Vertices()[1].x, -2.0f);
    EXPECT_EQ(o->Vertices()[1].y, -1.0f);
    EXPECT_EQ(o->Vertices()[1].z, -3.0f);
    ASSERT_EQ(direct3d.MaterialCount(), 1);
    // The 18-byte name "WOOD" becomes the lower-case material name.
    EXPECT_EQ(Material(0).Name, "wood");
    EXPECT_EQ(Material(0).Shining, 1);
    EXPECT_EQ(o->Faces()[0].Material, 0);
    EXPECT_EQ(o->Faces()[0].U3, 1.0f);
}

TEST_F(ImportTest, UnknownHostFolderStillImports)
{
    // An empty settings file leaves the host folder unknown: one message box says so, and the
    // texture path has nothing before "/textures".
    WriteSettings("");
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1, {{"a.tga", Gouraud}});
    WriteModel(dir / "a.p3d");
    ASSERT_EQ(DoImport(dir / "a.p3d"), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Zmodeler path not found!"});
    EXPECT_EQ(objects.ObjectCount(), 1);
    ASSERT_EQ(direct3d.MaterialCount(), 1);
    EXPECT_EQ(Material(0).TexturePath, "/textures/a.tga\nTexture not Found!");
}

TEST_F(ImportTest, UnreadableFilesImportNothingAndSaySo)
{
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1, {{"a.tga", Gouraud}});
    std::vector<uint8_t> good = ModelBytes();
    // A vertex count of 0: the library's own check refuses it.
    std::vector<uint8_t> noVertices = good;
    const char tag[] = "SUBMESH";
    auto at = std::search(noVertices.begin(), noVertices.end(), tag, tag + 7) - noVertices.begin();
    // Worked offset: 7 tag bytes, a 4-byte size, "main" with its zero (5), 4 flag bytes, six
    // floats of position and size (24), one 14-byte TexInfo; the next byte is the box's vertex
    // count, 8.
    size_t vertexCount =
        static_cast<size_t>(at) + 7 + 4 + 5 + 4 + 24 + 14;  // after name "main", flags, pos, size, one TexInfo
    ASSERT_EQ(noVertices[vertexCount], 8);
    noVertices[vertexCount] = 0;
    struct Case {
        const char* what;
        bool write;
        std::vector<uint8_t> bytes;
        const char* cause;
        // Cases that give no size write exactly their bytes.
        uint64_t size = 0;  // when not 0, the file is made this long without writing more (sparse)
    };
    const Case cases[] = {
        {"missing file", false, {}, "File missing, damaged or of an unknown version."},
        {"not a P3D file", true, {'P', '3', 'X', 2, 0, 0}, "File missing, damaged or of an unknown version."},
        {"cut short", true, std::vector<uint8_t>(good.begin(), good.begin() + 40),
         "File missing, damaged or of an unknown version."},
        {"mesh without vertices", true, noVertices, "Error!\nAnnahme 'TempShort > 0' nicht zutreffend!"},
        {"4 GB without a P3D head", true, {}, "File missing, damaged or of an unknown version.", uint64_t{4} << 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.boxes.clear();
        std::string file = dir / "bad.p3d";
        // Removed every round so the "missing file" case finds nothing and no earlier case's file
        // is read again.
        std::remove(file.c_str());
        if (c.write)
            ASSERT_TRUE(WriteSparseFile(file, c.bytes, c.size ? c.size : c.bytes.size()));
        uint64_t before = 0, after = 0;
        // BytesReadSoFar can fail on a system that does not count reads; the byte check below is
        // then skipped.
        const bool counted = BytesReadSoFar(before);
        EXPECT_EQ(DoImport(file), 1);
        // The head tells: the body of a file that is no model is never read.
        if (counted && BytesReadSoFar(after))
            EXPECT_LT(after - before, uint64_t{1} << 20);
        EXPECT_EQ(objects.ObjectCount(), 0);
        EXPECT_EQ(direct3d.MaterialCount(), 0);
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].caption, "Filter message:");
        EXPECT_EQ(window.boxes[0].style, MB_ICONERROR);
        // rfind with position 0 only matches at the start, so this checks that the text begins
        // with the fixed prefix plus the cause.
        EXPECT_EQ(window.boxes[0].text.rfind("Error importing/exporting file: Can't read the P3D file.\n"
                                             "Possible caused by: " +
                                                 std::string(c.cause),
                                             0),
                  0u)
            << window.boxes[0].text;
    }
}

}  // namespace
