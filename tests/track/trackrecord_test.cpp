/*
 * Checks the record of a new track, the checkpoint counts each race mode needs, the deep copy of
 * the terrain map, and the assertions on a second track object and invalid values.
 */
#include "trackfixture.h"

TEST_F(TrackTest, NewTrackIsAFlatEightByEightTrackOfDefaultTiles)
{
    EXPECT_EQ(T().NumFieldsX, 8);
    EXPECT_EQ(T().NumFieldsY, 8);
    EXPECT_EQ(T().NumFields, 64);
    ASSERT_EQ(T().NumFieldObjectFiles, 1);
    EXPECT_EQ(T().FieldObjectFile[0], "field.bfl");
    EXPECT_EQ(T().FieldInfo[0].FieldFlags & FIELDFLAG_GROUND_FLAT, FIELDFLAG_GROUND_FLAT);
    EXPECT_EQ(T().NumDropObjects, 0);
    EXPECT_EQ(T().NumCheckpoints, 0);
    EXPECT_EQ(T().SpareByte, 255);
    EXPECT_EQ(T().Ambience, "day.amb");
    EXPECT_EQ(BKTrack->HasPicture(), 0);
    EXPECT_EQ(BKTrack->Is3DDataAssociated(), 0);
    EXPECT_EQ(T().Terrain.MapSizeX, 33);
    EXPECT_EQ(T().Terrain.MapSizeZ, 33);
    // 33 vertices per side reach x 160 and z -160, so with 8 fields per side each field spans 20
    // units.
    const TERRAINVERTEX& last = T().Terrain.TerrainMapData[33 * 33 - 1];
    EXPECT_FLOAT_EQ(last.Position.x, 160);
    EXPECT_FLOAT_EQ(last.Position.z, -160);
    // Fields are numbered row by row: (0, 1) is NumFieldsX and (7, 7) is 7 * 8 + 7 = 63.
    EXPECT_EQ(BKTrack->FIELDNUM(0, 1), T().NumFieldsX);
    EXPECT_EQ(BKTrack->FIELDNUM(7, 7), 63);
}

TEST_F(TrackTest, CheckpointsForRaceModes)
{
    struct Case {
        int checkpoints;
        uint8_t mode;
        uint8_t result;
        const char* reason;
    };
    // Modes 2, 3 and 5 need two checkpoints and the other listed modes one. With no checkpoints,
    // modes 0 and 3 both fail with LACKINGCHECKPOINT.
    const Case cases[] = {
        {0, 0, 0, "LACKINGCHECKPOINT"},
        {0, 3, 0, "LACKINGCHECKPOINT"},
        {1, 3, 0, "LACKING2CPSRACEMODE"},
        {1, 5, 0, "LACKING2CPSCTF"},
        {1, 2, 0, "LACKING2CPSSPEED"},
        {1, 0, 1, ""},
        {1, 1, 1, ""},
        {1, 4, 1, ""},
        {1, 6, 1, ""},
        {1, 7, 1, ""},
        {2, 2, 1, ""},
        {2, 3, 1, ""},
        {2, 5, 1, ""},
    };
    for (const Case& c : cases) {
        T().NumCheckpoints = static_cast<int16_t>(c.checkpoints);
        // Seeded with a value so the test sees that success clears the reason to empty.
        String reason = "old";
        EXPECT_EQ(BKTrack->CheckCheckpointsForRaceMode(c.mode, 99, reason), c.result) << int(c.mode);
        EXPECT_EQ(reason, c.reason) << c.checkpoints << " " << int(c.mode);
    }
}

TEST_F(TrackTest, CopyOwnsItsHeightMap)
{
    T().Terrain.TerrainMapData[5].Position.y = 3.5f;
    auto copy = std::make_unique<TRACK>();
    TRACKOBJECT::CopyTrack(T(), *copy);
    // CopyTrack must give the copy its own array; freeing the copy's array below must leave the
    // original's value intact.
    ASSERT_NE(copy->Terrain.TerrainMapData, T().Terrain.TerrainMapData);
    EXPECT_FLOAT_EQ(copy->Terrain.TerrainMapData[5].Position.y, 3.5f);
    delete[] copy->Terrain.TerrainMapData;
    EXPECT_FLOAT_EQ(T().Terrain.TerrainMapData[5].Position.y, 3.5f);
}

TEST_F(TrackTest, SecondTrackObjectAndBadValuesAreAssertions)
{
    // SetUp already created a track object, so a second one trips the assertion.
    EXPECT_DEATH(new TRACKOBJECT(), "BKTrack == NULL");
    EXPECT_DEATH(BKTrack->SetStyle(2), "style >= STYLE_RACINGTRACK");
    EXPECT_DEATH(BKTrack->GetTrackPicture(), "HasTrackPicture == 1");
    // A new track holds only what a track file may hold.
    EXPECT_DEATH(BKTrack->NewTrack(4, 4, "DEFAULT", 0, 0, 0, 3), "scenery < NUM_SCENERIES");
    EXPECT_DEATH(BKTrack->NewTrack(4, 4, "DEFAULT", 0, 0, 1.5f, 0), "bump >= MIN_BUMP");
    EXPECT_DEATH(BKTrack->NewTrack(256, 256, "DEFAULT", 0, 0, 0, 0), "Track.NumFields <= MAX_FIELDS");
    // 45 by 45 is 2025 fields, exactly MAX_FIELDS, which is still accepted.
    BKTrack->NewTrack(45, 45, "DEFAULT", 0, 0, 1, 2);
    EXPECT_EQ(T().NumFields, MAX_FIELDS);
}
