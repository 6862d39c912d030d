/*
 * Tests the tile placement helpers with table cases. TileCentre gives the world centre of a tile
 * placed at grid cell (3, 4) for a given size and rotation. RotatedSizeX and RotatedSizeY swap the
 * sizes on odd rotations, and RotateShiftConstraints turns the four h1, h2, v1, v2 bytes along
 * with the tile. RandomMeshHidden decides, from a mesh name and a random number, whether that mesh
 * is hidden.
 */
#include "tileplace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TilePlace, CentresOnTheGrid)
{
    struct Case {
        int sx, sy, rot;
        float x, z;
    } cases[] = {
        {2, 2, 0, 80, -100}, {2, 2, 3, 80, -100}, {1, 2, 1, 80, -90}, {1, 2, 0, 70, -100},
        {2, 1, 0, 80, -90},  {2, 1, 1, 70, -100}, {1, 1, 2, 70, -90},
    };
    for (const Case& c : cases) {
        // For example, a 2x2 tile lands at (80, -100) in any rotation, and a 1x2 tile at rotation
        // 1 lands at (80, -90) like a 2x1 tile at rotation 0.
        const BK3DVECTOR p = TileCentre(3, 4, c.sx, c.sy, c.rot, 2.0f, 1.0f);
        EXPECT_FLOAT_EQ(p.x, c.x) << c.sx << "x" << c.sy << " rot " << c.rot;
        EXPECT_FLOAT_EQ(p.z, c.z) << c.sx << "x" << c.sy << " rot " << c.rot;
        EXPECT_FLOAT_EQ(p.y, 2.5f);
    }
    EXPECT_EQ(RotatedSizeX(2, 1, 0), 2);
    EXPECT_EQ(RotatedSizeX(2, 1, 1), 1);
    EXPECT_EQ(RotatedSizeY(2, 1, 3), 2);
}

TEST(TilePlace, ShiftConstraintsTurnWithTheTile)
{
    struct Case {
        int sx, sy, rot;
        std::vector<int> in, out;
    } cases[] = {
        {1, 1, 1, {1, 0, 0, 0}, {0, 0, 1, 0}}, {1, 1, 2, {1, 0, 0, 0}, {1, 0, 0, 0}},
        {2, 2, 1, {0, 1, 0, 0}, {0, 0, 1, 0}}, {2, 2, 3, {0, 1, 0, 0}, {0, 0, 0, 1}},
        {2, 2, 2, {1, 0, 0, 1}, {0, 1, 1, 0}}, {2, 1, 1, {0, 0, 1, 1}, {1, 1, 0, 1}},
        {1, 2, 3, {1, 1, 0, 0}, {0, 1, 1, 1}}, {2, 2, 0, {1, 0, 1, 0}, {1, 0, 1, 0}},
    };
    for (const Case& c : cases) {
        uint8_t v[4];
        for (int i = 0; i < 4; ++i)
            v[i] = static_cast<uint8_t>(c.in[static_cast<size_t>(i)]);
        // For example, a 1x1 tile at rotation 2 keeps {1,0,0,0}, and a 2x2 tile at rotation 2
        // turns {1,0,0,1} into {0,1,1,0}.
        RotateShiftConstraints(v, c.sx, c.sy, c.rot);
        EXPECT_EQ(std::vector<int>(v, v + 4), c.out) << c.sx << "x" << c.sy << " rot " << c.rot;
    }
}

TEST(TilePlace, RandomMeshes)
{
    // For r from 0 to 9, "rnd0x" is always hidden and "rnd" and "main" never are; "rnd9_bin" is
    // hidden only when r < 1, and "rnd5_bin" only when r < 5.
    for (int r = 0; r < 10; ++r) {
        EXPECT_TRUE(RandomMeshHidden("rnd0x", r));
        EXPECT_FALSE(RandomMeshHidden("rnd", r));
        EXPECT_FALSE(RandomMeshHidden("main", r));
        EXPECT_EQ(RandomMeshHidden("rnd9_bin", r), r < 1);
        EXPECT_EQ(RandomMeshHidden("rnd5_bin", r), r < 5);
    }
}

}  // namespace
