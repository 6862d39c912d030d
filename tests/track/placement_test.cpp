/*
 * Covers how field tiles are set on a fresh 6 x 6 track. The tests cover larger tiles over several
 * fields, splitting them from a part field, ground rules on hill sides, staying inside the grid,
 * the advance check, and checkpoints that go with their tiles. InTable searches the field file
 * table, so the tests can see a file drop out once no tile uses it.
 */
#include "trackfixture.h"

class PlacementTest : public TrackTest {
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        BKTrack->NewTrack(6, 6, "DEFAULT", 0, 0, 0, 0);
    }
    bool InTable(const char* file)
    {
        for (int i = 0; i < T().NumFieldObjectFiles; ++i)
            if (T().FieldObjectFile[i] == file)
                return true;
        return false;
    }
};

TEST_F(PlacementTest, OneFieldTileOnAPartOfALargerTileSplitsIt)
{
    // File names are stored lower-cased. The crossing fills 2 x 2 fields with its other three
    // marked as parts, and a part reports the owner's object id.
    ASSERT_EQ(BKTrack->SetFieldObject("Crossing.BFL", 1, 1, 0, 0), PLACE_OK);
    EXPECT_EQ(FileOf(1, 1), "crossing.bfl");
    EXPECT_EQ(F(2, 1).ObjID, FIELDPART_RIGHTTOP);
    EXPECT_EQ(F(1, 2).ObjID, FIELDPART_LEFTBOTTOM);
    EXPECT_EQ(F(2, 2).ObjID, FIELDPART_RIGHTBOTTOM);
    EXPECT_EQ(BKTrack->GetBigFieldObjectID(2, 2), F(1, 1).ObjID);

    // A one-field tile on the part (2,1) splits the crossing. Its other fields return to
    // field.bfl, and crossing.bfl leaves the table, which keeps only field and road.
    ASSERT_EQ(BKTrack->SetFieldObject("road.bfl", 2, 1, 1, 0), PLACE_OK);
    EXPECT_EQ(FileOf(2, 1), "road.bfl");
    for (auto [x, y] : {std::pair{1, 1}, {1, 2}, {2, 2}})
        EXPECT_EQ(FileOf(x, y), "field.bfl");
    EXPECT_FALSE(InTable("crossing.bfl"));
    EXPECT_EQ(T().NumFieldObjectFiles, 2);
    EXPECT_EQ(BKTrack->GetBigFieldObjectID(1, 1), -1);
}

TEST_F(PlacementTest, GroundDecidesWhatMayStandOnAField)
{
    ASSERT_EQ(BKTrack->SetFieldObject("slopeside.bfl", 2, 2, 3, 1), PLACE_OK);
    // On a hill side the tile's replacement takes the side's turn and mirror.
    ASSERT_EQ(BKTrack->SetFieldObject("road.bfl", 2, 2, 0, 0), PLACE_OK);
    EXPECT_EQ(FileOf(2, 2), "roadslope.bfl");
    EXPECT_EQ(F(2, 2).Rot, 3);
    EXPECT_EQ(F(2, 2).Mirror, 1);
    EXPECT_FALSE(InTable("slopeside.bfl"));
    // field.bfl may not stand on the hill side, and the tile stays as it was.
    EXPECT_EQ(BKTrack->SetFieldObject("field.bfl", 2, 2, 0, 0), PLACE_BAD_GROUND);
    EXPECT_EQ(FileOf(2, 2), "roadslope.bfl");

    ASSERT_EQ(BKTrack->SetFieldObject("slopeouter.bfl", 4, 4, 0, 0), PLACE_OK);
    // slopeouter refuses road. A crossing at (3,3) would cover (4,4), so it is refused too and
    // (3,3) stays unchanged.
    EXPECT_EQ(BKTrack->SetFieldObject("road.bfl", 4, 4, 0, 0), PLACE_BAD_GROUND);
    EXPECT_EQ(BKTrack->SetFieldObject("crossing.bfl", 3, 3, 0, 0), PLACE_BAD_GROUND);
    EXPECT_EQ(FileOf(3, 3), "field.bfl");
}

TEST_F(PlacementTest, LargerTilesStayInsideTheGrid)
{
    // At rotation 0 the gate would reach past column 5; at rotation 1 its part lies below it, at
    // (5,1).
    EXPECT_EQ(BKTrack->SetFieldObject("cpgate.bfl", 5, 0, 0, 0), PLACE_OUTSIDE);
    ASSERT_EQ(BKTrack->SetFieldObject("cpgate.bfl", 5, 0, 1, 0), PLACE_OK);
    EXPECT_EQ(F(5, 1).ObjID, FIELDPART_LEFTBOTTOM);
    EXPECT_EQ(BKTrack->SetFieldObject("crossing.bfl", 5, 5, 0, 0), PLACE_OUTSIDE);
}

TEST_F(PlacementTest, PlaceCheckTellsInAdvance)
{
    const FIELDINFO gate = ReadFieldInfo("cpgate.bfl");
    const FIELDINFO road = ReadFieldInfo("road.bfl");
    const FIELDINFO field = ReadFieldInfo("field.bfl");
    ASSERT_EQ(BKTrack->AddCheckpoint(1, 1, 0, "street.bfl", ADD_CP_AT_FIRST_POS), PLACE_OK);
    ASSERT_EQ(BKTrack->SetFieldObject("slopeside.bfl", 4, 1, 0, 0), PLACE_OK);
    ASSERT_EQ(BKTrack->SetFieldObject("slopeouter.bfl", 4, 3, 0, 0), PLACE_OK);
    struct Case {
        const FIELDINFO* info;
        int x, y, rot;
        uint8_t result;
    };
    // A one-field tile on the checkpoint at (1,1) is refused. The gate at (0,1), whose part covers
    // that checkpoint, reports that it replaces it instead. Gates at (3,1) and (3,3) reach onto
    // the hill sides in column 4.
    const Case cases[] = {
        {&road, -1, 0, 0, PLACE_OUTSIDE},
        {&gate, 5, 0, 0, PLACE_OUTSIDE},
        {&gate, 5, 0, 1, PLACE_OK},
        {&road, 1, 1, 0, PLACE_CHECKPOINT_IN_WAY},
        {&gate, 0, 1, 0, PLACE_REPLACES_CHECKPOINT},
        {&road, 4, 1, 0, PLACE_OK},
        {&field, 4, 1, 0, PLACE_BAD_GROUND},
        {&road, 4, 3, 0, PLACE_BAD_GROUND},
        {&gate, 3, 1, 0, PLACE_BAD_GROUND},
        {&gate, 3, 3, 0, PLACE_BAD_GROUND},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKTrack->CheckFieldObjectPlace(*c.info, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y),
                                                 static_cast<int8_t>(c.rot), 0),
                  c.result)
            << c.info->FieldFile << " " << c.x << "," << c.y;
}

TEST_F(PlacementTest, CheckpointsGoWithTheirTilesLargeOrSmall)
{
    ASSERT_EQ(BKTrack->AddCheckpoint(0, 0, 0, "cpgate.bfl", ADD_CP_AT_FIRST_POS), PLACE_OK);
    ASSERT_EQ(BKTrack->AddCheckpoint(3, 3, 0, "street.bfl", 0), PLACE_OK);
    ASSERT_EQ(BKTrack->AddCheckpoint(2, 4, 0, "cpgate.bfl", 1), PLACE_OK);
    ASSERT_EQ(T().NumCheckpoints, 3);

    // A tile on the part field of the large checkpoint splits it: its checkpoint goes.
    ASSERT_EQ(BKTrack->SetFieldObject("road.bfl", 1, 0, 0, 0), PLACE_OK);
    ASSERT_EQ(T().NumCheckpoints, 2);
    EXPECT_EQ(T().Checkpoint[0], BKTrack->FIELDNUM(3, 3));
    EXPECT_EQ(T().Checkpoint[1], BKTrack->FIELDNUM(2, 4));

    // A larger tile over its part field replaces it: its checkpoint goes too.
    ASSERT_EQ(BKTrack->SetFieldObject("crossing.bfl", 3, 4, 3, 0), PLACE_OK);
    ASSERT_EQ(T().NumCheckpoints, 1);
    EXPECT_EQ(T().Checkpoint[0], BKTrack->FIELDNUM(3, 3));
    EXPECT_EQ(FileOf(2, 4), "field.bfl");
    // And over a one-field checkpoint.
    ASSERT_EQ(BKTrack->SetBigFieldObject("crossing.bfl", 2, 2, 0, 0), PLACE_OK);
    EXPECT_EQ(T().NumCheckpoints, 0);
    EXPECT_FALSE(InTable("cpgate.bfl"));
    EXPECT_FALSE(InTable("street.bfl"));
}
