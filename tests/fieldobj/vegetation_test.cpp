/*
 * Tests the vegetation side of the tile code. ReadVegetationFile reads and checks a .veg file,
 * ReduceVegetationCopies cuts the copy range for a render option, and PlantVegetation places the
 * copies of a tile's sets using the seeded random generator. Files are written through the
 * TileTest fixture, whose BKValue game database provides the wind factors that the reader
 * multiplies in. Faults end the process with exit code 255 and name the file.
 */
#include "gamedbs.h"
#include "platform/random.h"
#include "renderoptions.h"
#include "tilefixture.h"
#include "vegfile.h"
#include "vegplant.h"

#include <algorithm>

namespace {

// Builds the lines in reading order: title, name, model, min and max scaling, rotation, sink
// depth, billboard texture, its u1 v1 u2 v2 rectangle, billboard scale and colour, then the
// copies, distances 40 and 120, three flag lines, and wind bend 0.5 and speed 2.
std::string VegText(const std::string& rotation, const std::string& colour, const std::string& copies,
                    const std::string& flags)
{
    return Lines({"Brakkon vegetation", "tree", "tree.p3d\t\t# model", "0.5", "1.5", rotation, "0.25", "treebb.tga",
                  "0 0 1 1", "2.0", colour}) +
           copies + Lines({"40", "120"}) + flags + Lines({"0.5", "2"});
}

const std::string COPIES_3_9 = Lines({"3", "9"});
const std::string FLAGS_000 = Lines({"0", "0", "0"});

TEST_F(TileTest, VegetationFileValues)
{
    // Of the three flag lines, the second sets CastTrackShadows; the broken cases below show that
    // the first is ForceToRender and the third is AlignToGround.
    WriteVeg("tree.veg", VegText("random90deg", "Bright", COPIES_3_9, Lines({"0", "1", "0"})));
    const VEGETATIONVALUES v = ReadVegetationFile("tree.veg", VEGETATION_3D_BEST);
    EXPECT_EQ(v.P3DFile, "tree.p3d");
    EXPECT_FLOAT_EQ(v.MinScaling, 0.5f);
    EXPECT_FLOAT_EQ(v.MaxScaling, 1.5f);
    EXPECT_EQ(v.RotationType, VEGROT_RANDOM90DEG);
    EXPECT_FLOAT_EQ(v.SinkDepth, 0.25f);
    EXPECT_EQ(v.BillboardTexture, "treebb.tga");
    EXPECT_FLOAT_EQ(v.BillboardU2, 1.0f);
    EXPECT_FLOAT_EQ(v.BillboardScale, 2.0f);
    EXPECT_EQ(v.RenderingColor, VEGCOLOR_BRIGHT);
    EXPECT_EQ(v.MinCopies, 3);
    EXPECT_EQ(v.MaxCopies, 9);
    EXPECT_FLOAT_EQ(v.ModelDistance, 40);
    EXPECT_FLOAT_EQ(v.HideDistance, 120);
    EXPECT_EQ(v.CastTrackShadows, 1);
    // The file's wind values times the game database's (0.2 and 1.5 in the sample).
    EXPECT_FLOAT_EQ(v.WindBend, 0.5f * 0.2f);
    EXPECT_FLOAT_EQ(v.WindBendSpeed, 2 * 1.5f);

    // "DARK" reads as VEGCOLOR_DARK, just as "Bright" read as bright, so the colour word is
    // matched without regard to case.
    WriteVeg("rock.veg", VegText("Random", "DARK", COPIES_3_9, FLAGS_000));
    const VEGETATIONVALUES r = ReadVegetationFile("rock.veg", VEGETATION_3D_BEST);
    EXPECT_EQ(r.RotationType, VEGROT_FIXEDANGLE);
    EXPECT_FLOAT_EQ(r.RotationAngle, 0);
    EXPECT_EQ(r.RenderingColor, VEGCOLOR_DARK);
}

TEST_F(TileTest, VegetationCopiesFollowTheOption)
{
    struct Case {
        int option;
        uint8_t force, align;
        int min, max;
    } cases[] = {
        {4, 0, 0, 3, 9}, {3, 0, 0, 1, 4}, {2, 0, 0, 0, 2}, {0, 0, 0, 0, 2},
        {3, 1, 0, 3, 9}, {1, 1, 1, 0, 0}, {0, 1, 1, 0, 0}, {2, 1, 1, 3, 9},
    };
    for (const Case& c : cases) {
        VEGETATIONVALUES v;
        v.MinCopies = 3;
        v.MaxCopies = 9;
        v.ForceToRender = c.force;
        v.AlignToGround = c.align;
        ReduceVegetationCopies(v, c.option);
        EXPECT_EQ(v.MinCopies, c.min) << c.option << " " << int(c.force) << int(c.align);
        EXPECT_EQ(v.MaxCopies, c.max) << c.option << " " << int(c.force) << int(c.align);
    }
}

TEST_F(TileTest, BrokenVegetationFilesStop)
{
    struct Case {
        std::string text, message;
    } cases[] = {
        {VegText("random", "green", COPIES_3_9, FLAGS_000), "'bright' or 'dark' required"},
        {VegText("random", "dark", Lines({"9", "3"}), FLAGS_000), "MinCopies <= MaxCopies\nvegfile = bad.veg"},
        {VegText("random", "dark", COPIES_3_9, Lines({"2", "0", "0"})),
         "ForceToRender == 0 \\|\\| ForceToRender == 1\nvegfile = bad.veg"},
        {VegText("random", "dark", COPIES_3_9, Lines({"0", "0", "7"})), "AlignToGround == 0"},
        // Cut after the smallest scale: the largest reads as 0.
        {VegText("random", "dark", COPIES_3_9, FLAGS_000).substr(0, 50), "MinScaling <= MaxScaling\nvegfile = bad.veg"},
        {"", "MinScaling > 0\nvegfile = bad.veg"},
    };
    for (const Case& c : cases) {
        WriteVeg("bad.veg", c.text);
        EXPECT_EXIT(ReadVegetationFile("bad.veg", 4), testing::ExitedWithCode(255), c.message);
    }
    // The billboard's rectangle is checked as it is read.
    WriteVeg("flat.veg", Lines({"v", "v", "tree.p3d", "0.5", "1.5", "random", "0", "bb.tga", "0.5 0 0.5 1"}));
    EXPECT_EXIT(ReadVegetationFile("flat.veg", 4), testing::ExitedWithCode(255), "u1 != u2\nvegfile = flat.veg");
    // A folder is no vegetation file.
    WriteVeg("fern.veg/x", "");
    EXPECT_EXIT(ReadVegetationFile("fern.veg", 4), testing::ExitedWithCode(255),
                "Requested vegetation file doesnt exist!\nvegfile = fern.veg");
    // The wind values need the game database's factors.
    WriteVeg("tree.veg", VegText("random", "dark", COPIES_3_9, FLAGS_000));
    // With the game database deleted inside the child, the lookup of the wind bend factor fails
    // with its own message before any value is returned.
    EXPECT_EXIT(
        {
            delete BKValue;
            BKValue = nullptr;
            ReadVegetationFile("tree.veg", 4);
        },
        testing::ExitedWithCode(255), "Value couldn't be found!\nname = GlobalWind.WindBlowVegBend");
    EXPECT_EXIT(ReadVegetationFile("none.veg", 4), testing::ExitedWithCode(255),
                "Requested vegetation file doesnt exist!\nvegfile = none.veg");
}

// One set of tree.veg centred at x 10, z -10 with extents 8 by 6 and a fixed YPos of 2, or a Y
// placed on the surface when autoY is set.
VEGETATIONINSTANCETEMP SetOf(float probability, bool autoY)
{
    VEGETATIONINSTANCETEMP s;
    s.VegFile = "tree.veg";
    s.Probability = probability;
    s.Center = {10, 0, -10};
    s.Box = {8, 0, 6};
    s.YPosAuto = autoY ? 1 : 0;
    s.YPos = 2;
    return s;
}

// Copy values with a scaling range of 0.5 to 1.5, a fixed angle of 128 and distances of 40 and
// 120; only the copy counts and the rotation type vary.
VEGETATIONVALUES Values(int minCopies, int maxCopies, uint8_t rotation)
{
    VEGETATIONVALUES v;
    v.MinCopies = static_cast<int16_t>(minCopies);
    v.MaxCopies = static_cast<int16_t>(maxCopies);
    v.MinScaling = 0.5f;
    v.MaxScaling = 1.5f;
    v.RotationType = rotation;
    v.RotationAngle = 128;
    v.ModelDistance = 40;
    v.HideDistance = 120;
    return v;
}

TEST_F(TileTest, SeededPlantingGivesTheSamePlants)
{
    std::vector<VEGETATIONINSTANCETEMP> sets = {SetOf(1.0f, false), SetOf(1.0f, true)};
    const VEGETATIONVALUES a = Values(2, 2, VEGROT_RANDOM), b = Values(1, 1, VEGROT_RANDOM90DEG);
    PLANTINGTILE tile;
    tile.ModelLength = 20;
    tile.ModelHeight = 4;
    tile.ModelDepth = 20;
    tile.OnTrack = true;
    tile.FieldX = 2;
    tile.FieldY = 3;
    // Every surface query returns 0.75, which is the height the auto-Y set's plant takes in the
    // golden table.
    tile.SurfaceY = [](float, float) { return 0.75f; };
    auto values = [&](int s) -> const VEGETATIONVALUES& { return s == 0 ? a : b; };
    const std::vector<VEGETATIONINSTANCE> p = PlantVegetation(tile, sets, values, VEGETATION_3D_BEST);
    // Three plants: two copies from set 0, whose min and max are both 2, and one from set 1, whose
    // min and max are both 1, in set order.
    ASSERT_EQ(p.size(), 3u);
    struct Golden {
        int set;
        float x, y, z, scale, turn;
        bool mirrored;
    } golden[] = {
        {0, 2.24f, 0.0f, 0.9f, 0.828509f, 115.2f, false},
        {0, 2.32f, 0.0f, -2.64f, 0.873248f, 202.24f, true},
        {1, -2.0f, 0.75f, -1.62f, 0.625f, 0.0f, true},
    };
    for (size_t i = 0; i < std::size(golden); ++i) {
        EXPECT_EQ(p[i].Set, golden[i].set);
        EXPECT_NEAR(p[i].Position.x, golden[i].x, 1e-4);
        EXPECT_NEAR(p[i].Position.y, golden[i].y, 1e-4);
        EXPECT_NEAR(p[i].Position.z, golden[i].z, 1e-4);
        EXPECT_NEAR(p[i].Scaling, golden[i].scale, 1e-5);
        EXPECT_FLOAT_EQ(p[i].Turn, golden[i].turn);
        EXPECT_EQ(p[i].MirroredBillboard, golden[i].mirrored);
        // Each plant's model distance comes out at 100 or more, even though Values sets it to 40.
        EXPECT_GE(p[i].ModelDistance, 100.0f);
    }
    // The tile at (3, 2) plants with the same seed 6.
    tile.FieldX = 3;
    tile.FieldY = 2;
    // The swapped field coordinates give the same seed, so every plant lands at the same x.
    const std::vector<VEGETATIONINSTANCE> q = PlantVegetation(tile, sets, values, VEGETATION_3D_BEST);
    ASSERT_EQ(q.size(), p.size());
    for (size_t i = 0; i < p.size(); ++i)
        EXPECT_EQ(q[i].Position.x, p[i].Position.x);
}

TEST_F(TileTest, PlantingCutsToTwentyCopiesAndDrawsNothingWithoutVegetation)
{
    std::vector<VEGETATIONINSTANCETEMP> sets = {SetOf(1, false), SetOf(1, false), SetOf(1, false)};
    const VEGETATIONVALUES eight = Values(8, 8, VEGROT_FIXEDANGLE);
    auto values = [&](int) -> const VEGETATIONVALUES& { return eight; };
    PLANTINGTILE tile;
    // Three sets of 8 copies would make 24 plants; the count stops at 20, leaving set 2 with only
    // 4 of its 8.
    const std::vector<VEGETATIONINSTANCE> p = PlantVegetation(tile, sets, values, VEGETATION_3D_BEST);
    ASSERT_EQ(p.size(), 20u);
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](const VEGETATIONINSTANCE& c) { return c.Set == 2; }), 4);
    EXPECT_FALSE(p[0].MirroredBillboard);    // fixed turn 128
    EXPECT_FLOAT_EQ(p[0].Position.y, 2.0f);  // YPos on a model of height 0
    // Reseeding with 77 before and after the VEGETATION_NONE call shows that planting with no
    // vegetation draws no random numbers, because the next BKrand value is unchanged.
    BKsrand(77);
    const int next = BKrand();
    BKsrand(77);
    EXPECT_TRUE(PlantVegetation(tile, sets, values, VEGETATION_NONE).empty());
    EXPECT_EQ(BKrand(), next);
}

}  // namespace
