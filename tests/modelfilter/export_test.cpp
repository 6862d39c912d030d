// Export: host objects become P3D meshes, ordered, flagged, measured and centred.
#include "filterfixture.h"

#include <filesystem>
#include <map>

namespace {

// The host and its game folder are set up before each test. AddBox adds a one-face object, and
// Reload reads the exported file back into the P3D tables for checking.
class ExportTest : public FilterTest {
protected:
    void SetUp() override
    {
        UseHost();
        StoreGameFolder();
    }
    // A box object from lo to hi with one face.
    void AddBox(const char* name, tVertex lo, tVertex hi, int32_t material = -1)
    {
        tFace f;
        f.P1 = 0;
        f.P2 = 1;
        f.P3 = 2;
        f.Material = material;
        // The four corners take lo and hi as extremes, so the object's bounds span exactly lo to
        // hi; the face uses the first three corners.
        AddHostObject(objects, name, {lo, {hi.x, lo.y, lo.z}, {lo.x, hi.y, hi.z}, hi}, {f});
    }
    // Reads the written file back into the tables.
    void Reload(const std::string& file) { ASSERT_EQ(P3DLoad(file), 0); }
};

TEST_F(ExportTest, MeshesAreOrderedAndFlagged)
{
    struct Case {
        std::vector<const char*> objects;
        std::vector<std::string> meshes;
        std::vector<int32_t> flags;
    };
    // The main mesh moves to the front while the others keep their order, and spaces become
    // underscores. A plain main has flags 3, a shadow mesh 4, a collision mesh 8 and any other
    // mesh 2. With no shadow or collision object, main takes those flags: 3 + 4 + 8 = 15, 3 + 4 =
    // 7, 3 + 8 = 11.
    const Case cases[] = {
        {{"main", "mainshad", "maincoll", "wheel"}, {"main", "mainshad", "maincoll", "wheel"}, {3, 4, 8, 2}},
        {{"wheel", "maincoll", "main", "mainshad"}, {"main", "wheel", "maincoll", "mainshad"}, {3, 2, 8, 4}},
        // Without a "main", object 0 is the main mesh, also shadow and collision.
        {{"car body", "left wheel"}, {"main", "left_wheel"}, {15, 2}},
        {{"wheel", "main", "maincoll"}, {"main", "wheel", "maincoll"}, {7, 2, 8}},
        {{"main", "mainshad", "mainshad", "Main"}, {"main", "mainshad", "mainshad", "Main"}, {11, 4, 2, 2}},
        // Shadow and collision fall back to the main object, wherever it stands; names match in case only.
        {{"Main", "main"}, {"main", "Main"}, {15, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.meshes[1]);
        tObjectSet set;
        for (const char* name : c.objects) {
            tFace f;
            f.P1 = 0;
            f.P2 = 1;
            f.P3 = 2;
            AddHostObject(set, name, {{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, {f});
        }
        // A light left in the tables by an earlier import is not exported.
        P3DNumLights = 1;
        P3DLight[0].Name = "headlight";
        std::string file = dir / "order.p3d";
        ASSERT_EQ(plugin.Export(file.c_str(), &window, &set, 0, &direct3d, 1, 0, 0), 256);
        Reload(file);
        ASSERT_EQ(P3DNumMeshes, static_cast<int16_t>(c.meshes.size()));
        for (size_t m = 0; m < c.meshes.size(); ++m) {
            EXPECT_EQ(P3DMesh[m].Name, c.meshes[m]);
            EXPECT_EQ(P3DMesh[m].Flags, c.flags[m]) << c.meshes[m];
        }
        EXPECT_EQ(P3DNumLights, 0);
    }
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(ExportTest, MeshesAreMeasuredAndCentred)
{
    // The wheel is added first, yet main still becomes mesh 0.
    AddBox("wheel", {1, 2, 3}, {2, 2.5f, 5});
    AddBox("main", {-10.25f, 0, -20}, {9.75f, 1.5f, 19.96f});
    ASSERT_EQ(DoExport(dir / "m.p3d"), 256);
    Reload(dir / "m.p3d");
    const P3DMESH& main = P3DMesh[0];
    const P3DMESH& wheel = P3DMesh[1];
    // x is mirrored: main spans -9.75 to 10.25, centre 0.25; the wheel -2 to -1.
    EXPECT_EQ(main.Pos.x, 0);
    EXPECT_EQ(main.Length, 20.0f);
    EXPECT_EQ(main.Height, 1.5f);
    EXPECT_EQ(main.Depth, 19.96f + 20.0f);
    // The wheel's mirrored centre (-1.5, 2.25, 4) less main's centre gives (-1.75, 1.5, 4.02).
    EXPECT_EQ(wheel.Pos.x, -1.5f - 0.25f);
    EXPECT_EQ(wheel.Pos.y, 2.25f - 0.75f);
    EXPECT_FLOAT_EQ(wheel.Pos.z, 4 - (19.96f - 20) / 2);
    EXPECT_EQ(wheel.Length, 1.0f);
    EXPECT_EQ(wheel.Height, 0.5f);
    EXPECT_EQ(wheel.Depth, 2.0f);
    // Each mesh centred on its own origin.
    EXPECT_EQ(wheel.Vertex[0].x, 0.5f);
    EXPECT_EQ(wheel.Vertex[0].y, -0.25f);
    EXPECT_EQ(wheel.Vertex[0].z, -1.0f);
    // The model's length and depth near 20 and 40 are taken as exactly that; the height as measured.
    EXPECT_EQ(P3DModelSize.Length, 20.0f);
    EXPECT_EQ(P3DModelSize.Height, 1.5f);
    // Main's depth of 39.96 snaps to 40.
    EXPECT_EQ(P3DModelSize.Depth, 40.0f);
}

TEST_F(ExportTest, ModelSizeSnapsOnlyNearTwentyAndForty)
{
    struct Case {
        float length;
        float expected;
    };
    // In these cases a size snaps when it lies within about 0.05 of 20 or 40: 20.05, 39.95 and
    // 40.05 snap, while 20.06, 19.94 and 40.1 stay as measured.
    const Case cases[] = {{19.95f, 20}, {20.03f, 20}, {20.05f, 20}, {20.06f, 20.06f}, {19.94f, 19.94f},
                          {39.95f, 40}, {39.96f, 40}, {40.05f, 40}, {40.1f, 40.1f},   {30.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        tObjectSet set;
        tFace f;
        f.P1 = 0;
        f.P2 = 1;
        f.P3 = 2;
        AddHostObject(set, "main", {{0, 0, 0}, {c.length, 20.03f, c.length}, {0, 0, 1}}, {f});
        std::string file = dir / "size.p3d";
        ASSERT_EQ(plugin.Export(file.c_str(), &window, &set, 0, &direct3d, 1, 0, 0), 256);
        Reload(file);
        EXPECT_EQ(P3DModelSize.Length, c.expected);
        EXPECT_EQ(P3DModelSize.Depth, c.expected);
        // The height of 20.03 is left as measured although it lies near 20; only length and depth
        // snap.
        EXPECT_EQ(P3DModelSize.Height, 20.03f);
        // The mesh keeps its measured length; only the model size snaps.
        EXPECT_EQ(P3DMesh[0].Length, c.length);
    }
}

TEST_F(ExportTest, ShaderKindsComeFromTheMaterials)
{
    ResetModel();
    AddBoxMesh("main", 15, {0, 0, 0}, 1, 1, 1,
               {{"flat.tga", Flat},
                {"flatmetal.tga", FlatMetal},
                {"gouraud.tga", Gouraud},
                {"metal.tga", GouraudMetal},
                {"env.tga", GouraudMetalEnv},
                {"shine.tga", Shining},
                {"second.tga", Gouraud},
                {"two.dots.tga", Gouraud}});
    WriteModel(dir / "kinds.p3d");
    ASSERT_EQ(DoImport(dir / "kinds.p3d"), 1);
    // The import made one host material per texture, eight in all.
    ASSERT_EQ(direct3d.MaterialCount(), 8);
    // A material with a second texture is an environment-mapped one.
    direct3d.Materials()[6].SecondTexture = 0;
    // A face with no material of the host's (the count is none of them) is white.
    objects.Object(0)->Faces()[0].Material = 8;
    ASSERT_EQ(DoExport(dir / "out.p3d"), 256);
    Reload(dir / "out.p3d");
    std::map<std::string, int> kindOf;
    for (int j = 0; j < P3DMesh[0].NumPolys; ++j)
        kindOf[P3DMesh[0].Poly[size_t(j)].Texture] = P3DMesh[0].Poly[size_t(j)].Kind;
    // Flat and metal shaders come out as Gouraud, Shining is kept, and the material given a
    // SecondTexture comes out as GouraudMetalEnv. Material index 8, equal to the material count,
    // is out of range and exports as colwhite.tga.
    const std::map<std::string, int> expected = {
        {"colwhite.tga", Gouraud}, {"flatmetal.tga", Gouraud}, {"gouraud.tga", Gouraud},       {"metal.tga", Gouraud},
        {"env.tga", Gouraud},      {"shine.tga", Shining},     {"second.tga", GouraudMetalEnv},
        // The texture name is cut before its first ".".
        {"two.tga", Gouraud}};
    EXPECT_EQ(kindOf, expected);
}

TEST_F(ExportTest, RoundTripGivesTheSameBytes)
{
    // A texture file exists in the game folder under a different case than the model's body.tga,
    // yet the re-export must write the model's bytes unchanged.
    dir.Write("Brakkon/Textures/Body.TGA", "x");
    ResetModel();
    AddBoxMesh("main", 3, {0, 0, 0}, 1.5f, 0.5f, 2,
               {{"body.tga", Gouraud}, {"glass.tga", Shining}, {"body.tga", Gouraud}, {"lights.tga", Gouraud}});
    AddBoxMesh("mainshad", 4, {0.25f, -0.5f, 0}, 1.75f, 0.125f, 2.25f, {{"shadow.tga", Gouraud}});
    AddBoxMesh("maincoll", 8, {0, 0.25f, -0.5f}, 1.5f, 0.75f, 2, {{"body.tga", Gouraud}, {"body.tga", Gouraud}});
    AddBoxMesh("wheel_fl", 2, {-1.25f, -0.5f, 1.5f}, 0.125f, 0.375f, 0.375f,
               {{"tyre.tga", Gouraud}, {"glass.tga", Shining}});
    P3DModelSize = {3, 1, 4};
    // Five bytes of user data, one of them above 127, must come back unchanged.
    P3DUserData.Data = {1, 2, 3, 250, 0};
    P3DUserData.Size = 5;
    // WriteModel returns the bytes it wrote; they are compared below with the export of the
    // imported model.
    std::vector<uint8_t> original = WriteModel(dir / "car.p3d");

    ASSERT_EQ(DoImport(dir / "car.p3d"), 1);
    ASSERT_EQ(DoExport(dir / "again.p3d"), 256);
    EXPECT_EQ(ReadBytes(dir / "again.p3d"), original);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(ExportTest, RefusedCallsWriteNothing)
{
    dir.Write("keep.p3d", "old");
    const std::string file = dir / "keep.p3d";

    // The host's check value.
    AddBox("main", {0, 0, 0}, {1, 1, 1});
    // A check value of 0 makes the plug-in refuse the call: it shows one error box and leaves the
    // existing file untouched.
    EXPECT_EQ(DoExport(file, 0), 0);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_EQ(
        window.boxes[0].text,
        "Error importing/exporting file: Invalid parameters passed to plugin.\nPossible caused by: Versions mismatch.");
    EXPECT_EQ(window.boxes[0].caption, "Filter message:");
    EXPECT_EQ(window.boxes[0].style, MB_ICONERROR);
    EXPECT_EQ(dir.Read("keep.p3d"), "old");
}

TEST_F(ExportTest, ObjectsBeyondSixteenBitCountsAreRefused)
{
    const std::string file = dir / "big.p3d";
    struct Case {
        int vertices, faces;
        const char* message;
    };
    // 40000 vertices and 32768 faces both exceed 32767, the largest signed 16-bit value. Each is
    // refused with a plain OK box and no caption before any file is created.
    const Case cases[] = {{40000, 1, "Zuviele Vertices"}, {3, 32768, "Zuviele Faces"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        window.boxes.clear();
        tObjectSet set;
        AddHostObject(set, "main", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {});
        tObject big("wheel", c.vertices, c.faces);
        set.AddObject(&big);
        EXPECT_EQ(plugin.Export(file.c_str(), &window, &set, 0, &direct3d, 1, 0, 0), 0);
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].text, c.message);
        EXPECT_EQ(window.boxes[0].caption, "");
        EXPECT_EQ(window.boxes[0].style, MB_OK);
        EXPECT_FALSE(dir.Exists("big.p3d"));
    }
}

TEST_F(ExportTest, ModelsTheFormatCannotHoldAreReportedAndTheHostGoesOn)
{
    dir.Write("keep.p3d", "old");
    const std::string file = dir / "keep.p3d";
    tFace outside;
    outside.P1 = 0;
    outside.P2 = 1;
    outside.P3 = 7;
    tFace wrapping = outside;
    wrapping.P3 = 65536 + 2;  // would be corner 2 in 16 bits
    tFace fine;
    fine.P1 = 0;
    fine.P2 = 1;
    fine.P3 = 2;
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::vector<tFace>>> objects;
        const char* report;
    };
    // Each case breaks one check of the writer: there are no meshes, an object has no faces, a
    // corner lies past the three vertices, a corner fits only once cut to 16 bits, or a name is
    // 300 characters long. Each yields one error box that names the failed check, and the old file
    // stays as it was.
    const Case cases[] = {
        {"empty scene", {}, "Annahme 'P3DNumMeshes > 0' nicht zutreffend!"},
        {"object without faces", {{"main", {fine}}, {"empty", {}}}, "Annahme 'P3DMesh[m].NumPolys > 0'"},
        {"corner outside the object", {{"main", {outside}}}, "corners < P3DMesh[m].NumVertices"},
        {"corner beyond 16 bits", {{"main", {wrapping}}}, "corners < P3DMesh[m].NumVertices"},
        {"name too long", {{"main", {fine}}, {"", {fine}}}, "Names in P3D files cannot have more than 255 characters!"},
    };
    const std::string longName(300, 'n');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.boxes.clear();
        tObjectSet set;
        for (const auto& [name, faces] : c.objects) {
            // An empty name in a case stands for the 300-character name. Each object has three
            // vertices, with vertex 1 moved to x = 1 and vertex 2 to y = 1.
            tObject o(*name ? name : longName.c_str(), 3, static_cast<int>(faces.size()));
            o.Vertices()[1].x = 1;
            o.Vertices()[2].y = 1;
            for (size_t j = 0; j < faces.size(); ++j)
                o.Faces()[j] = faces[j];
            set.AddObject(&o);
        }
        EXPECT_EQ(plugin.Export(file.c_str(), &window, &set, 0, &direct3d, 1, 0, 0), 0);
        ASSERT_EQ(window.boxes.size(), 1u);
        EXPECT_EQ(window.boxes[0].caption, "Filter message:");
        // An rfind from position 0 is a prefix test: the text must begin with the standard error
        // header.
        EXPECT_EQ(window.boxes[0].text.rfind(
                      "Error importing/exporting file: P3D file not written.\nPossible caused by: Error!", 0),
                  0u)
            << window.boxes[0].text;
        EXPECT_NE(window.boxes[0].text.find(c.report), std::string::npos) << window.boxes[0].text;
        EXPECT_EQ(dir.Read("keep.p3d"), "old");
    }
}

TEST_F(ExportTest, FileThatCannotBeWrittenIsReported)
{
    AddBox("main", {0, 0, 0}, {1, 1, 1});
    // A path through missing folders cannot be created, so the export returns 0 and reports the
    // failure in one box.
    EXPECT_EQ(DoExport(dir / "no/such/folder/x.p3d"), 0);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_NE(window.boxes[0].text.find("Can't create output file"), std::string::npos) << window.boxes[0].text;
}

}  // namespace
