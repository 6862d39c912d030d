/*
 * Checks terrain lookups: heights and normals on the sample track's sloped ground, the flat map of
 * a new track, and height maps loaded from 8- and 24-bit bitmaps.
 */
#include "trackfixture.h"

#include "tileterrain.h"

#include <cmath>
#include <limits>

// The sample ground is the plane 0.05 x + 0.1 (-z); field (5, 4) stands on level 5.
TEST_F(TrackTest, HeightQueriesOnTheSampleGround)
{
    LoadSample();
    struct Case {
        float x, z, height;
    };
    // Inside points follow the plane plus the field level, e.g. (110, -90) lies in field (5, 4)
    // and gives 5.5 + 9 + 5 = 19.5. Points on or past the map edges (x 0 or 120, z 0 or -100, and
    // x -0.01) read 0.
    const Case cases[] = {
        {10, -10, 1.5f},  {12.5f, -7.5f, 1.375f}, {110, -90, 19.5f}, {119.9f, -99.9f, 20.985f},
        {0, -10, 0},      {120, -10, 0},          {10, 0, 0},        {10, -100, 0},
        {-0.01f, -10, 0}, {60, -50, 8.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(BKTrack->GetTerrainHeight(BK3DVECTOR(c.x, 99, c.z)), c.height, 1e-4) << c.x << "," << c.z;
    // The ground height agrees with the terrain height at the same x and z, though the y passed
    // differs.
    EXPECT_FLOAT_EQ(BKTrack->GetGroundHeight(BK3DVECTOR(10, 0, -10)), 1.5f);
    // Points far off or no numbers at all are looked up without leaving the map.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and huge coordinates must give height 0 and keep the normal and hill lookups inside the
    // vertex array.
    for (const BK3DVECTOR& p : {BK3DVECTOR(nan, 0, -10), BK3DVECTOR(10, 0, nan), BK3DVECTOR(3e10f, 0, -3e10f),
                                BK3DVECTOR(-3e10f, 0, 3e10f)}) {
        EXPECT_EQ(BKTrack->GetTerrainHeight(p), 0) << p.x << "," << p.z;
        BK3DVECTOR normal;
        BKTrack->GetTerrainNormal(p, normal);
        BK3DVECTOR hill = p;
        AddHillHeight(T().Terrain.MapSizeX, T().Terrain.MapSizeZ, T().Terrain.TerrainMapData, hill);
        EXPECT_EQ(hill.y, 0);
    }
    // A point far outside clamps to the corner vertex (120, -100).
    const TERRAINVERTEX& far = BKTrack->GetNearestTerrainVertex(BK3DVECTOR(3e10f, 0, -3e10f));
    EXPECT_FLOAT_EQ(far.Position.x, 120);
    EXPECT_FLOAT_EQ(far.Position.z, -100);
    EXPECT_FLOAT_EQ(BKTrack->GetFieldHeight(5, 4), 21.0f);
    EXPECT_FLOAT_EQ(BKTrack->GetFieldHeight(0, 0), 3.0f);

    const TERRAINVERTEX& v = BKTrack->GetNearestTerrainVertex(BK3DVECTOR(7.5f, 0, -2.4f));
    EXPECT_FLOAT_EQ(v.Position.x, 10);
    EXPECT_FLOAT_EQ(v.Position.z, 0);
    BK3DVECTOR n;
    BKTrack->GetTerrainNormal(BK3DVECTOR(40, 0, -40), n);
    // The plane's normal: (-0.05, 1, -0.1)... in the map's row direction z falls as rows grow.
    const float len = std::sqrt(0.05f * 0.05f + 1 + 0.1f * 0.1f);
    EXPECT_NEAR(n.x, -0.05f / len, 1e-4);
    EXPECT_NEAR(n.y, 1 / len, 1e-4);
    EXPECT_NEAR(n.z, 0.1f / len, 1e-4);
    EXPECT_NEAR(T().Terrain.MaxSlope, 0.1f, 1e-6);
    EXPECT_FLOAT_EQ(T().Terrain.MinHeight, 0);
}

// Runs on the new track from SetUp, without loading the sample.
TEST_F(TrackTest, FlatMapHasUpNormalsAndNoStatistics)
{
    for (int i = 0; i < T().Terrain.MapSizeX * T().Terrain.MapSizeZ; ++i) {
        EXPECT_EQ(T().Terrain.TerrainMapData[i].Position.y, 0);
        EXPECT_EQ(T().Terrain.TerrainMapData[i].Normal.y, 1);
    }
    EXPECT_EQ(T().Terrain.MinHeight, 0);
    EXPECT_EQ(T().Terrain.MaxHeight, 0);
    EXPECT_EQ(T().Terrain.MaxSlope, 0);
    // Raising only the field level lifts the terrain height at a point in field (0, 0) from 0 to
    // 5, as the map itself stays flat.
    F(0, 0).Height = 5;
    EXPECT_FLOAT_EQ(BKTrack->GetTerrainHeight(BK3DVECTOR(10, 0, -10)), 5.0f);
}

TEST_F(TrackTest, BitmapsOfEightAndTwentyFourBitsGiveTheSameHills)
{
    std::vector<float> heights[2];
    const char* names[2] = {"hills8.bmp", "hills24.bmp"};
    // Each bitmap is loaded into the same 33 by 33 map, indexed row * 33 + column.
    for (int k = 0; k < 2; ++k) {
        BKTrack->LoadTerrainHeightMap(names[k], 1.0f);
        const TRACKTERRAIN& t = T().Terrain;
        for (int i = 0; i < t.MapSizeX * t.MapSizeZ; ++i)
            heights[k].push_back(t.TerrainMapData[i].Position.y);
        // The peak pixel sits on vertex (16, 16); the two outer rings are 0.
        EXPECT_NEAR(heights[k][16 * 33 + 16], 100.0f, 1e-3) << names[k];
        for (int i = 0; i < 33; ++i)
            for (int ring : {0, 1, 31, 32}) {
                EXPECT_EQ(heights[k][ring * 33 + i], 0) << names[k];
                EXPECT_EQ(heights[k][i * 33 + ring], 0) << names[k];
            }
        EXPECT_NEAR(t.MaxHeight, 100.0f, 1e-3);
    }
    for (size_t i = 0; i < heights[0].size(); ++i)
        EXPECT_NEAR(heights[0][i], heights[1][i], 1e-3) << i;

    // Half strength halves them; a missing bitmap changes nothing.
    BKTrack->LoadTerrainHeightMap("hills8.bmp", 0.5f);
    // The peak reads 50, not 150: a new load replaces the heights instead of adding to them.
    EXPECT_NEAR(T().Terrain.TerrainMapData[16 * 33 + 16].Position.y, 50.0f, 1e-3);
    BKTrack->LoadTerrainHeightMap("nothere.bmp", 1.0f);
    EXPECT_NEAR(T().Terrain.TerrainMapData[16 * 33 + 16].Position.y, 50.0f, 1e-3);
}

TEST_F(TrackTest, BadBitmapIsReportedNotRead)
{
    // A bitmap signature followed by zero bytes, which the loader reads as width 0.
    root.Write("TrkData/Terrain/bad.bmp", std::string("BM") + std::string(60, '\0'));
    // The (.|\n)* part lets the match cross line breaks between the error text and the width.
    EXPECT_DEATH(BKTrack->LoadTerrainHeightMap("bad.bmp", 1.0f),
                 "Error while loading a terrain height map!(.|\n)*width 0");
}
