/*
 * Checks the sample tile set written by WriteSampleTiles against what the readers return. The
 * first test reads the tile headers, their vegetation sets and a vegetation file, and confirms
 * that the editor models are in place. The second converts the street's stunt definitions back to
 * set text and compares the rebuilt file with the one on disk.
 */
#include "fieldinfo.h"
#include "samplegame.h"
#include "stuntdef.h"
#include "tilefixture.h"
#include "vegfile.h"

namespace {

TEST_F(TileTest, SampleTilesRead)
{
    WriteSampleTiles(root.Path());
    const TILEFILE street = ReadTileFile("street.bfl");
    EXPECT_EQ(street.Field.FieldFlags,
              FIELDFLAG_GROUND_FLAT | FIELDFLAG_HEADER1 | FIELDFLAG_IS_CHECKPOINT | FIELDFLAG_HEADER3);
    EXPECT_EQ(street.Field.ModelFile, "street.p3d");
    ASSERT_EQ(street.VegetationSets.size(), 2u);
    EXPECT_EQ(street.VegetationSets[0].YPosAuto, 1);
    EXPECT_FLOAT_EQ(street.VegetationSets[1].YPos, 0.5f);

    const TILEFILE crossing = ReadTileFile("crossing.bfl");
    EXPECT_EQ(crossing.Field.SizeX, 2);
    EXPECT_FLOAT_EQ(crossing.Field.ProbeHeight, 25.0f);
    ASSERT_EQ(crossing.VegetationSets.size(), 2u);
    EXPECT_FLOAT_EQ(crossing.VegetationSets[1].Probability, 0.5f);

    const VEGETATIONVALUES shrub = ReadVegetationFile("shrub.veg", 4);
    EXPECT_EQ(shrub.P3DFile, "shrub.p3d");
    EXPECT_EQ(shrub.RenderingColor, VEGCOLOR_GROUNDCOL);
    EXPECT_TRUE(root.Exists("Editor/shrub.p3d"));
    EXPECT_TRUE(root.Exists("Editor/street.p3d"));
}

TEST_F(TileTest, SampleStuntFileWrittenAgainByteForByte)
{
    WriteSampleTiles(root.Path());
    const std::vector<STUNTDEFINITION> defs = ReadStuntDefinitions("street.bfl");
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0].StuntIdentifier, "street_!_0");
    // Mode 2 is how a prev written with a leading ! reads back, here pointing at the first set's
    // generated identifier.
    EXPECT_EQ(defs[1].PrevStuntMode, 2);
    EXPECT_EQ(defs[1].PrevStuntIdentifier, "street_!_0");
    std::vector<STUNTSETTEXT> sets;
    for (const STUNTDEFINITION& d : defs)
        sets.push_back(StuntSetTextOf(d));
    // Reading turns the first set's auto into the generated street_!_0, so it is set back to auto
    // to match the written file.
    sets[0].Identifier = "auto";
    EXPECT_EQ(StuntFileText(sets), root.Read("TrkData/Tiles/street.bst"));
}

}  // namespace
