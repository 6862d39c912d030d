/*
 * Drives ResizeTrack on the sample track and checks what each extension leaves: grid and map size,
 * surviving checkpoints, drop objects and the 2 x 2 crossing, and the terrain, whose old heights
 * move inward while the border is flattened. Every case reloads the sample first, so the cases do
 * not depend on each other. Checkpoint order with the two refused sizes, and the height factor of
 * each border ring, have their own tests.
 */
#include "trackfixture.h"

// The sample track: street checkpoints on (1,1) and (4,1), a crossing on
// (2,2)-(3,3), a road on (1,3), drop objects at (30,-50) and (70,-30).
TEST_F(TrackTest, ResizeOnEverySide)
{
    struct Case {
        TRACKEXTENSION ext;
        int sizeX, sizeY;
        int checkpoints, drops;
        int crossingX, crossingY;  // -1: gone
        float firstDropX;
    };
    // Each field is 20 units wide. Growing left by 2 gives 8 x 5, moves the crossing from (2,2) to
    // (4,2) and moves the first drop from x 30 to 70. Shrinking right by 3 keeps columns 0..2 and
    // so loses the checkpoint on (4,1), the crossing and the drop at x 70.
    const Case cases[] = {
        {{0, 0, 0, 0}, 6, 5, 2, 2, 2, 2, 30},    {{2, 0, 0, 0}, 8, 5, 2, 2, 4, 2, 70},
        {{0, 3, 0, 0}, 9, 5, 2, 2, 2, 2, 30},    {{0, 0, 1, 0}, 6, 6, 2, 2, 2, 3, 30},
        {{0, 0, 0, 2}, 6, 7, 2, 2, 2, 2, 30},    {{-1, 0, 0, 0}, 5, 5, 2, 2, 1, 2, 10},
        {{0, -3, 0, 0}, 3, 5, 1, 1, -1, -1, 30}, {{0, -2, 0, 0}, 4, 5, 1, 2, 2, 2, 30},
        {{0, 0, -1, 0}, 6, 4, 2, 2, 2, 1, 30},   {{0, 0, 0, -2}, 6, 3, 2, 2, -1, -1, 30},
        {{1, 1, 1, 1}, 8, 7, 2, 2, 3, 3, 50},
    };
    for (const Case& c : cases) {
        LoadSample();
        BKTrack->ResizeTrack(&c.ext);
        const std::string label = std::to_string(c.ext.ExtendLeft) + std::to_string(c.ext.ExtendRight) +
                                  std::to_string(c.ext.ExtendTop) + std::to_string(c.ext.ExtendBottom);
        ASSERT_EQ(T().NumFieldsX, c.sizeX) << label;
        ASSERT_EQ(T().NumFieldsY, c.sizeY) << label;
        EXPECT_EQ(T().NumFields, c.sizeX * c.sizeY);
        // Four map steps per field plus the closing vertex, so 6 fields give 25 vertices.
        EXPECT_EQ(T().Terrain.MapSizeX, 4 * c.sizeX + 1);
        EXPECT_EQ(T().NumCheckpoints, c.checkpoints) << label;
        EXPECT_EQ(T().NumDropObjects, c.drops) << label;
        if (c.crossingX >= 0) {
            EXPECT_EQ(FileOf(c.crossingX, c.crossingY), "crossing.bfl") << label;
            // The marker on the crossing's lower right field shows that the 2 x 2 tile moved
            // whole.
            EXPECT_EQ(F(c.crossingX + 1, c.crossingY + 1).ObjID, FIELDPART_RIGHTBOTTOM) << label;
        } else {
            for (int i = 0; i < T().NumFieldObjectFiles; ++i)
                EXPECT_NE(T().FieldObjectFile[i], "crossing.bfl") << label;
        }
        if (c.drops > 0)
            EXPECT_FLOAT_EQ(T().DropObject[0].Pos.x, c.firstDropX) << label;
        for (int n = 0; n < T().NumFields; ++n)
            EXPECT_EQ(T().Field[n].Height, 0);
        for (int k = 0; k < T().NumCheckpoints; ++k)
            EXPECT_TRUE(T().FieldInfo[T().Field[T().Checkpoint[k]].ObjID].FieldFlags & FIELDFLAG_IS_CHECKPOINT);
        // The two outer vertex rings are flat, the inner map is the old one moved.
        const TRACKTERRAIN& t = T().Terrain;
        for (int i = 0; i < t.MapSizeX; ++i)
            EXPECT_EQ(t.TerrainMapData[i].Position.y, 0);
        // Old vertex (oi, oj) should land on new vertex (10, 10); growing left by 2 gives oi 2 and
        // a height of 0.25 * 2 + 0.5 * 10 = 5.5. The check is skipped when that old vertex lies
        // outside the 25 x 21 map, or when (10, 10) is within four steps of the new far edges,
        // where heights are lowered.
        const int oi = 10 - 4 * c.ext.ExtendLeft, oj = 10 - 4 * c.ext.ExtendTop;
        if (oi >= 0 && oi <= 24 && oj >= 0 && oj <= 20 && 10 < t.MapSizeX - 4 && 10 < t.MapSizeZ - 4)
            EXPECT_FLOAT_EQ(t.TerrainMapData[10 * t.MapSizeX + 10].Position.y, 0.25f * oi + 0.5f * oj) << label;
    }
}

TEST_F(TrackTest, ResizeKeepsCheckpointOrderAndRefusesTooLargeTracks)
{
    LoadSample();
    // Swaps the order so that (4,1) becomes the first checkpoint, and the resize must keep it
    // first.
    BKTrack->MoveCheckpointDown(0);
    const TRACKEXTENSION ext{1, 0, 0, 0};
    BKTrack->ResizeTrack(&ext);
    ASSERT_EQ(T().NumCheckpoints, 2);
    EXPECT_EQ(T().Checkpoint[0], BKTrack->FIELDNUM(5, 1));
    EXPECT_EQ(T().Checkpoint[1], BKTrack->FIELDNUM(2, 1));
    // A 45 x 45 grid is refused with a message naming MAX_FIELDS; a grid 1 column wide is refused
    // with one naming >= 4.
    const TRACKEXTENSION huge{39, 0, 40, 0};
    EXPECT_DEATH(BKTrack->ResizeTrack(&huge), "MAX_FIELDS");
    const TRACKEXTENSION thin{0, -5, 0, 0};
    EXPECT_DEATH(BKTrack->ResizeTrack(&thin), ">= 4");
}

TEST_F(TrackTest, ResizeFlattensTheTwoOuterRingsAndLowersTheNextTwo)
{
    // The sample's map: height 0.25 i + 0.5 j at vertex (i, j), 25 x 21 vertices.
    LoadSample();
    // A resize by nothing still reshapes the border.
    const TRACKEXTENSION none{0, 0, 0, 0};
    BKTrack->ResizeTrack(&none);
    const TRACKTERRAIN& t = T().Terrain;
    ASSERT_EQ(t.MapSizeX, 25);
    ASSERT_EQ(t.MapSizeZ, 21);
    struct Case {
        int i, j;
        float factor;
    };
    // A vertex's ring is its smallest distance to any edge. Rings 0 and 1 go flat, rings 2 and 3
    // keep a third and two thirds, and ring 4 inward stays. (1,3) is ring 1 from the left, (3,2)
    // is ring 2 from the top, and (20,16) is ring 4 from the right and the bottom of the 25 x 21
    // map.
    const Case cases[] = {
        {0, 10, 0},     {1, 10, 0},     {10, 1, 0},     {23, 10, 0},    {10, 19, 0},     {1, 3, 0},
        {2, 10, 0.33f}, {10, 2, 0.33f}, {22, 10, 0.33f}, {10, 18, 0.33f}, {3, 2, 0.33f},
        {3, 10, 0.66f}, {10, 3, 0.66f}, {21, 10, 0.66f}, {10, 17, 0.66f}, {4, 10, 1},    {20, 16, 1},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(t.TerrainMapData[c.j * t.MapSizeX + c.i].Position.y, c.factor * (0.25f * c.i + 0.5f * c.j))
            << c.i << "," << c.j;
}
