/*
 * Covers two things on 5 x 5 tracks: the choice of slope tile from neighbour heights, and seeded
 * raising of hills. Side names the eight neighbours, and OFFSET gives the column and row step for
 * each, in the same order.
 */
#include "trackfixture.h"

#include "random.h"

namespace {

enum Side { L, R, U, B, UL, UR, BL, BR };
const int OFFSET[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

}  // namespace

TEST_F(TrackTest, SlopeTilesFollowTheLowerNeighbours)
{
    struct Case {
        std::vector<Side> down;
        int16_t objId;
        uint8_t rot;
    };
    // The centre field (2,2) is checked against neighbours lowered from 5 to 0. One low side gives
    // tile 3, two adjacent sides give 4, one corner gives 5 and two opposite corners give 6.
    // Opposite sides, or no low neighbour, give 0. Rot depends on which neighbours are low.
    const Case cases[] = {
        {{L}, 3, 1},    {{R}, 3, 3},    {{U}, 3, 2},    {{B}, 3, 0},    {{UL, BR}, 6, 1}, {{UR, BL}, 6, 0},
        {{L, U}, 4, 2}, {{R, U}, 4, 3}, {{L, B}, 4, 1}, {{R, B}, 4, 0}, {{UL}, 5, 1},     {{UR}, 5, 2},
        {{BL}, 5, 0},   {{BR}, 5, 3},   {{L, R}, 0, 0}, {{U, B}, 0, 0}, {{}, 0, 0},
    };
    BKTrack->NewTrack(5, 5, "DEFAULT", 0, 0, 0, 0);
    for (const Case& c : cases) {
        // Every field is reset at height 5 before each case, so only the case's sides end up
        // lower.
        for (int n = 0; n < T().NumFields; ++n)
            T().Field[n] = TRACKFIELD{0, 0, 0, 5};
        for (Side s : c.down)
            F(2 + OFFSET[s][0], 2 + OFFSET[s][1]).Height = 0;
        BKTrack->AssignSlopeTiles();
        EXPECT_EQ(F(2, 2).ObjID, c.objId) << c.down.size();
        EXPECT_EQ(F(2, 2).Rot, c.rot) << c.down.size();
    }
    // A field with only higher neighbours keeps its tile.
    for (int n = 0; n < T().NumFields; ++n)
        T().Field[n] = TRACKFIELD{0, 0, 0, 10};
    F(2, 2).Height = 5;
    BKTrack->AssignSlopeTiles();
    EXPECT_EQ(F(2, 2).ObjID, 0);
}

TEST_F(TrackTest, HillsArePlateausInsideTheTrack)
{
    // For each seed, the raised heights take only 0, 5 and 10, the border stays at 0, and the same
    // seed reproduces the same heights.
    for (unsigned seed : {1u, 7u, 42u, 1234u}) {
        BKTrack->NewTrack(5, 5, "DEFAULT", 0, 0, 0, 0);
        BKsrand(seed);
        BKTrack->RaiseHills(1, 2, 10);
        std::vector<uint8_t> first;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint8_t h = F(x, y).Height;
                first.push_back(h);
                EXPECT_TRUE(h == 0 || h == 5 || h == 10);
                // A level 2 hill on a 5-wide track is 3 fields wide, from column 1.
                if (x == 0 || x == 4 || y == 0 || y == 4)
                    EXPECT_EQ(h, 0) << seed;
            }
        EXPECT_EQ(F(2, 2).Height, 10) << seed;
        EXPECT_EQ(F(1, 1).Height, 5) << seed;
        BKTrack->NewTrack(5, 5, "DEFAULT", 0, 0, 0, 0);
        BKsrand(seed);
        BKTrack->RaiseHills(1, 2, 10);
        for (int i = 0; i < 25; ++i)
            EXPECT_EQ(T().Field[i].Height, first[i]);
    }
    // A second argument of 3 fails the level assertion, and (1, 1, 1) fails the maxsize assertion.
    EXPECT_DEATH(BKTrack->RaiseHills(1, 3, 4), "level == 1 \\|\\| level == 2");
    EXPECT_DEATH(BKTrack->RaiseHills(1, 1, 1), "maxsize >= 2");
}
