// A tile in the world through the OpenGL driver under a display: the default
// field's red corner marker shows where turning and mirroring put it, the
// floor shows at the other corners, and the marker's pixels go when the tile
// is deleted.

#include "worldfixture.h"

#include <vector>

#include "engine.h"
#include "framepicture.h"
#include "platform/random.h"
#include "fieldobject.h"
#include "world.h"

namespace {

int Channel(uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
bool IsMarker(uint32_t c) { return Channel(c, 16) > Channel(c, 8) + 40 && Channel(c, 16) > Channel(c, 0) + 40; }
bool IsFloor(uint32_t c) { return Channel(c, 8) > Channel(c, 16) + 20 && Channel(c, 8) > Channel(c, 0) + 20; }

// The world from above and behind the field.
FRAMEPICTURE DrawWorld() { return DrawWorldPicture(BK3DVECTOR(10, 32, -30), BK3DVECTOR(10, 0, -10)); }

using TileFrame = TileWorldTest;

TEST_F(TileFrame, TheFieldShowsItsMarkerWhereTurningAndMirroringPutIt)
{
    // The marker lies in the model's (+x, +z) quarter; a quarter turn takes
    // the u side (+z) to the r side (+x), mirroring negates x after turning.
    struct Case {
        int8_t rotation;
        uint8_t mirrored;
        float x, z;  // marker centre relative to the field centre (10, -10)
    } cases[] = {
        {0, 0, 6, 6}, {1, 0, 6, -6}, {2, 0, -6, -6}, {3, 0, -6, 6}, {0, 1, -6, 6}, {1, 1, -6, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rotation " << int(c.rotation) << " mirrored " << int(c.mirrored));
        auto* tile = new BK3DFIELDOBJECT("testfield", "field.bfl", 0, 0, c.rotation, c.mirrored, 0.0f, 0.0f);
        tile->ReshadeFieldObject();
        const FRAMEPICTURE frame = DrawWorld();
        ASSERT_GT(frame.Width, 0);
        const auto [x, y] = ProjectToPicture(frame, BK3DVECTOR(10 + c.x, 1.0f, -10 + c.z));
        EXPECT_TRUE(IsMarker(frame.At(x, y))) << std::hex << frame.At(x, y) << " at " << std::dec << x << "," << y;
        // The other three quarters show the floor.
        for (const float sx : {-1.0f, 1.0f})
            for (const float sz : {-1.0f, 1.0f}) {
                if (sx * c.x > 0 && sz * c.z > 0)
                    continue;
                const PICTUREPOINT floor = ProjectToPicture(frame, BK3DVECTOR(10 + sx * 6, 0.5f, -10 + sz * 6));
                EXPECT_TRUE(IsFloor(frame.At(floor.X, floor.Y)))
                    << std::hex << frame.At(floor.X, floor.Y) << " at " << std::dec << floor.X << "," << floor.Y;
            }
        // Deleted, the tile leaves nothing behind.
        BKWorld->DeleteObject("testfield", true);
        const FRAMEPICTURE empty = DrawWorld();
        const PICTUREPOINT gone = ProjectToPicture(empty, BK3DVECTOR(10 + c.x, 1.0f, -10 + c.z));
        EXPECT_FALSE(IsMarker(empty.At(gone.X, gone.Y)));
        EXPECT_EQ(empty.At(gone.X, gone.Y), 0u);
    }
}

TEST_F(TileFrame, PlantedCopiesShowOnTheStreetAndGoWhenHidden)
{
    BKsrand(3);
    BKRender->SetVegetationMode(VEGETATION_3D_BEST);
    auto* t = new BK3DFIELDOBJECT("street", "street.bfl", 0, 0, 0, 0, 0.0f, 0.0f);
    ASSERT_GE(t->GetNumVegetation(), 3);
    BKRender->SetVegetationMode(VEGETATION_NONE);  // the states stay as the test sets them
    const FRAMEPICTURE shown = DrawWorld();
    // The fern (green) and shrub (white under the lit colour) copies stand
    // on the red street: a point in each copy's upper half shows the plant.
    std::vector<PICTUREPOINT> points;
    for (int i = 0; i < t->GetNumVegetation(); ++i) {
        const VEGETATIONINSTANCE* v = t->GetVegetationCopy(i);
        const auto [x, y] =
            ProjectToPicture(shown, BK3DVECTOR(v->Position.x, v->Position.y + 0.9f * v->Scaling, v->Position.z));
        points.push_back({x, y});
        EXPECT_FALSE(IsMarker(shown.At(x, y))) << i << ": " << std::hex << shown.At(x, y);
    }
    for (int i = 0; i < t->GetNumVegetation(); ++i)
        t->GetVegetationCopy(i)->State = VEGSTATE_HIDDEN;
    // The world retests a tile's copies once in TILE_TEST_STRIDE frames.
    FRAMEPICTURE hidden;
    for (unsigned k = 0; k < TILE_TEST_STRIDE; ++k)
        hidden = DrawWorld();
    // What lies behind shows again: the street, or its yellow kerb seen past a plant.
    for (const auto& [x, y] : points)
        EXPECT_NE(hidden.At(x, y), shown.At(x, y)) << std::hex << hidden.At(x, y) << std::dec << " " << x << "," << y;
}

}  // namespace
