/*
 * Covers three things on a fresh 6 x 6 track made for each test: drop object placement limits, the
 * drop object table with its shared file table, and checkpoint order. Add places an object and
 * returns the index AddDropObject wrote, and the test fails if the placement is refused. On this
 * grid, x runs from 0 to 120 and z from 0 to -120.
 */
#include "trackfixture.h"

#include <limits>

class DropTest : public TrackTest {
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        BKTrack->NewTrack(6, 6, "DEFAULT", 0, 0, 0, 0);
    }
    int16_t Add(const char* file, float x, float z)
    {
        // Starts at -2, so an index the call never writes shows up in the result.
        int16_t i = -2;
        EXPECT_EQ(BKTrack->AddDropObject(file, x, z, 0, &i), PLACE_OK);
        return i;
    }
};

TEST_F(DropTest, PlaceKeepsTwoUnitsFromSidesAndOthers)
{
    Add("a.bdo", 50, -50);
    struct Case {
        float x, z;
        uint8_t result;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Points closer than 2 to an edge are outside: 1.99 from an edge, 118 on the 120-unit side, or
    // NaN in either coordinate. Points within 2 of the object at (50, -50) are too close: 51.99 in
    // x, or 1.5 away in z.
    const Case cases[] = {
        {2.0f, -2.0f, PLACE_OK},   {1.99f, -10, PLACE_OUTSIDE},    {10, -1.99f, PLACE_OUTSIDE},
        {118, -10, PLACE_OUTSIDE}, {117.9f, -10, PLACE_OK},        {10, -118, PLACE_OUTSIDE},
        {52, -50, PLACE_OK},       {51.99f, -50, PLACE_TOO_CLOSE}, {50, -51.5f, PLACE_TOO_CLOSE},
        {nan, -10, PLACE_OUTSIDE}, {10, nan, PLACE_OUTSIDE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BKTrack->CheckDropObjectPlace("x", c.x, c.z, -1), c.result) << c.x << "," << c.z;
    // Passing 0 as the last argument leaves object 0 out of the distance check, so a point 1 unit
    // from it passes.
    EXPECT_EQ(BKTrack->CheckDropObjectPlace("x", 51, -50, 0), PLACE_OK);
    int16_t index = 5;
    // A refused add writes -1 to the index, even though it held 5.
    EXPECT_EQ(BKTrack->AddDropObject("b.bdo", 1, -10, 0, &index), PLACE_OUTSIDE);
    EXPECT_EQ(index, -1);
}

TEST_F(DropTest, FullTableRefusesWithoutLookingAtThePlace)
{
    // Rows of 50 objects spaced 2.2 apart stay inside the edges and clear of each other, all the
    // way up to MAX_DROPOBJECTS.
    for (int i = 0; i < MAX_DROPOBJECTS; ++i)
        Add("a.bdo", 3.0f + (i % 50) * 2.2f, -3.0f - (i / 50) * 2.2f);
    int16_t index = 0;
    // The place (-50, 50) is off the grid, yet the answer is the full table, so the count is
    // checked first.
    EXPECT_EQ(BKTrack->AddDropObject("a.bdo", -50, 50, 0, &index), PLACE_TOO_MANY_DROPOBJECTS);
    EXPECT_EQ(index, -1);
}

TEST_F(DropTest, RemovingTheLastUserMovesTheLastFileIntoItsSlot)
{
    // A.bdo is stored lower-cased as a.bdo. b.bdo is used twice, so the file table holds a, b and
    // c.
    Add("A.bdo", 10, -10);
    Add("b.bdo", 20, -10);
    Add("c.bdo", 30, -10);
    Add("b.bdo", 40, -10);
    EXPECT_EQ(T().DynamicObjectFile[0], "a.bdo");
    // Removing the only user of file 0 drops that file and moves the last file, c.bdo, into slot
    // 0. The remaining objects shift down, so object 0 is now the one at x = 20.
    BKTrack->RemoveDropObject(0);
    ASSERT_EQ(T().NumDropObjects, 3);
    ASSERT_EQ(T().NumDynamicObjectFiles, 2);
    EXPECT_EQ(T().DynamicObjectFile[0], "c.bdo");
    EXPECT_FLOAT_EQ(T().DropObject[0].Pos.x, 20);
    EXPECT_EQ(T().DynamicObjectFile[T().DropObject[1].ObjID], "c.bdo");
    EXPECT_EQ(T().DynamicObjectFile[T().DropObject[2].ObjID], "b.bdo");
    // This removes one of the two b.bdo users, so that file stays and the table keeps 2 files.
    BKTrack->RemoveDropObject(0);
    EXPECT_EQ(T().NumDynamicObjectFiles, 2);
    BKTrack->MoveDropObject(0, 60, -60, 32);
    EXPECT_FLOAT_EQ(T().DropObject[0].Pos.x, 60);
    EXPECT_FLOAT_EQ(T().DropObject[0].Rot, 32);
}

TEST_F(DropTest, CheckpointOrder)
{
    // Checkpoints A and B stand on columns 1 and 2 of row 0.
    ASSERT_EQ(BKTrack->AddCheckpoint(1, 0, 0, "street.bfl", ADD_CP_AT_FIRST_POS), PLACE_OK);  // A
    ASSERT_EQ(BKTrack->AddCheckpoint(2, 0, 0, "street.bfl", 0), PLACE_OK);                    // B
    struct Case {
        int16_t addAfter;
        std::vector<int> order;  // columns of row 0
    };
    // The last argument picks the position: -1 inserts first, 0 after the first entry, and 1 after
    // the second.
    const Case cases[] = {{-1, {4, 1, 2}}, {0, {1, 4, 2}}, {1, {1, 2, 4}}};
    for (const Case& c : cases) {
        ASSERT_EQ(BKTrack->AddCheckpoint(4, 0, 0, "street.bfl", c.addAfter), PLACE_OK);
        ASSERT_EQ(T().NumCheckpoints, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(T().Checkpoint[i], c.order[i]) << c.addAfter;
        const int at = std::find(T().Checkpoint, T().Checkpoint + 3, 4) - T().Checkpoint;
        // Deleting the checkpoint turns its tile back into field.bfl and leaves the other two in
        // place.
        BKTrack->DeleteCheckpoint(static_cast<int16_t>(at));
        EXPECT_EQ(FileOf(4, 0), "field.bfl");
    }
    // A field that already holds a checkpoint is refused.
    EXPECT_EQ(BKTrack->AddCheckpoint(1, 0, 0, "street.bfl", 1), PLACE_CHECKPOINT_IN_WAY);
    // Moving the first entry up or the last entry down leaves the order unchanged; the other two
    // moves swap the pair.
    BKTrack->MoveCheckpointUp(0);
    BKTrack->MoveCheckpointDown(1);
    EXPECT_EQ(T().Checkpoint[0], 1);
    EXPECT_EQ(T().Checkpoint[1], 2);
    BKTrack->MoveCheckpointDown(0);
    EXPECT_EQ(T().Checkpoint[0], 2);
    BKTrack->MoveCheckpointUp(1);
    EXPECT_EQ(T().Checkpoint[0], 1);
    // Any tile over a checkpoint takes it out of the list.
    ASSERT_EQ(BKTrack->SetFieldObject("road.bfl", 1, 0, 0, 0), PLACE_OK);
    ASSERT_EQ(T().NumCheckpoints, 1);
    EXPECT_EQ(T().Checkpoint[0], 2);
}
