/*
 * Checks AddHillHeight on a 3 x 3 field map of 13 x 13 vertices 5 units apart: inside the map it
 * adds the interpolated ground height, and off the map it adds nothing.
 */
#include "trackfixture.h"

#include "tileterrain.h"

#include <vector>

namespace {

// A 3 x 3 field map whose heights are h(column, row).
std::vector<TERRAINVERTEX> Map(float (*h)(int c, int r))
{
    std::vector<TERRAINVERTEX> map(13 * 13);
    for (int r = 0; r < 13; ++r)
        for (int c = 0; c < 13; ++c)
            map[r * 13 + c].Position = BK3DVECTOR(c * 5.0f, h(c, r), -r * 5.0f);
    return map;
}

}  // namespace

TEST_F(TrackTest, HillHeightUnderAPoint)
{
    const std::vector<TERRAINVERTEX> flat = Map([](int, int) { return 2.0f; });
    const std::vector<TERRAINVERTEX> ramp = Map([](int c, int) { return static_cast<float>(c); });
    struct Case {
        const std::vector<TERRAINVERTEX>* map;
        float x, z, rise;
    };
    // On the ramp the height equals the column, so x 12.5 (column 2.5) rises 2.5 and x 59.9 rises
    // 11.98. Points just past x 0, z 0 or 60 rise 0.
    const Case cases[] = {
        {&flat, 12.5f, -7.5f, 2.0f}, {&ramp, 12.5f, -7.5f, 2.5f}, {&ramp, 0, 0, 0},   {&flat, -0.01f, -5, 0},
        {&flat, 5, 0.01f, 0},        {&flat, 60, -5, 0},          {&flat, 5, -60, 0}, {&ramp, 59.9f, -5, 11.98f},
    };
    for (const Case& c : cases) {
        BK3DVECTOR p(c.x, 1.0f, c.z);
        // The rise is added to the point's own y of 1.
        AddHillHeight(13, 13, c.map->data(), p);
        EXPECT_NEAR(p.y - 1.0f, c.rise, 1e-4) << c.x << "," << c.z;
    }
}
