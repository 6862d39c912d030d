#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "dynfixture.h"
#include "dynscene.h"
#include "world.h"

namespace {

// A track of 5 x 4 fields: 1 x 1 tiles on (0, 0) and (4, 3), a 2 x 2 tile whose
// main field is (1, 0), every field at height 50 apart from those at 0.
class FakeTrack : public DynamicsTrackView {
public:
    FakeTrack()
    {
        for (auto [x, y] : {std::pair{0, 0}, {4, 3}, {1, 0}})
            tiles[{x, y}] =
                new BK3DPOLYGONOBJECT(("tile" + std::to_string(x) + std::to_string(y)).c_str(), OBJFLAG_NOWORLDMEMBER);
        parts[{2, 0}] = TrackFieldPart::RightTop;
        parts[{1, 1}] = TrackFieldPart::LeftBottom;
        parts[{2, 1}] = TrackFieldPart::RightBottom;
    }
    ~FakeTrack() override
    {
        for (auto& t : tiles)
            delete t.second;
    }
    bool Is3DDataAssociated() const override { return true; }
    int NumFieldsX() const override { return 5; }
    int NumFieldsY() const override { return 4; }
    TrackFieldPart GetFieldPart(int x, int y) const override
    {
        auto p = parts.find({x, y});
        return p == parts.end() ? TrackFieldPart::Main : p->second;
    }
    BK3DPOLYGONOBJECT* GetFieldObject(int x, int y) const override
    {
        auto t = tiles.find({x, y});
        return t == tiles.end() ? nullptr : t->second;
    }
    int GetFieldSizeX(const BK3DPOLYGONOBJECT* tile) const override { return tile == Tile(1, 0) ? 2 : 1; }
    int GetFieldSizeY(const BK3DPOLYGONOBJECT* tile) const override { return GetFieldSizeX(tile); }
    float GetFieldHeight(int x, int y) const override { return tiles.count({x, y}) ? 50.0f : 0.0f; }
    float GetGroundHeight(float, float) const override { return 0; }
    void GetGroundNormal(float, float, float& nx, float& ny, float& nz) const override { nx = 0, ny = 1, nz = 0; }
    BK3DPOLYGONOBJECT* Tile(int x, int y) const { return tiles.at({x, y}); }

    std::map<std::pair<int, int>, BK3DPOLYGONOBJECT*> tiles;
    std::map<std::pair<int, int>, TrackFieldPart> parts;
};

class TrackLocationTest : public DynTest {
protected:
    void SetUp() override
    {
        DynTest::SetUp();
        owned = std::make_unique<FakeTrack>();
        DynamicsTrack = owned.get();
    }
    void TearDown() override
    {
        DynTest::TearDown();
        owned.reset();
    }
    BK3DDYNAMICOBJECT* At(const std::string& name, float x, float z, float half = 0.5f)
    {
        return MakeBox(name, OBJMAT_WOOD, 40, half, half, half, {x, 60, z});
    }
    FakeTrack& Track() { return *owned; }
    std::unique_ptr<FakeTrack> owned;
};

TEST_F(TrackLocationTest, FieldAndNeighbourhood)
{
    BK3DDYNAMICOBJECT* o = At("o", 0, 0);
    TRACKLOCATION* l = o->GetTrackLocation();
    EXPECT_EQ(l->FieldX, 0);
    EXPECT_EQ(l->FieldY, 0);
    EXPECT_EQ(l->CurrentField, Track().Tile(0, 0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(l->Neighbour[0][k], nullptr);
        EXPECT_EQ(l->Neighbour[k][0], nullptr);
    }
    EXPECT_EQ(l->Neighbour[1][2], Track().Tile(1, 0));  // the 2 x 2 tile on its main field
    EXPECT_EQ(l->InsideField, 0);                       // touches the border at x = 0

    struct Case {
        float x, z;
        int fieldIndex;
        bool current;     // the field yields a tile of its own
        int row, column;  // where the 2 x 2 tile stands in the window (-1: nowhere)
    };
    const Case cases[] = {
        {50, -30, 7, false, 0, 0},   // field (2, 1), a part field: the tile stands on its main field
        {70, -50, 13, false, 0, 0},  // field (3, 2): main field left above the window
        {50, -50, 12, false, 0, 1},  // field (2, 2): covers the first two cells of the first row
        {30, -10, 1, true, 1, 1},    // field (1, 0) itself
    };
    int n = 0;
    for (const Case& c : cases) {
        BK3DDYNAMICOBJECT* p = At("p" + std::to_string(n++), c.x, c.z);
        TRACKLOCATION* t = p->GetTrackLocation();
        EXPECT_EQ(t->FieldIndex, c.fieldIndex) << n;
        EXPECT_EQ(t->CurrentField != nullptr, c.current) << n;
        int found = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                if (t->Neighbour[i][j] == Track().Tile(1, 0)) {
                    ++found;
                    EXPECT_EQ(i, c.row) << n;
                    EXPECT_EQ(j, c.column) << n;
                }
        EXPECT_EQ(found, 1) << n;
        EXPECT_EQ(t->InsideField, 1) << n;
    }
}

TEST_F(TrackLocationTest, LeavingTheGridClearsAndComingBackRebuilds)
{
    BK3DDYNAMICOBJECT* o = At("o", 10, -10);
    o->SetGravityState(0);
    o->SetPosition({100, 60, -10});  // x = 5 * 20: off the grid
    o->TimeStep(0.01f);
    EXPECT_EQ(o->GetTrackLocation()->CurrentField, nullptr);
    EXPECT_EQ(o->GetTrackLocation()->FieldIndex, 0);
    o->SetPosition({10, 60, -10});
    o->TimeStep(0.01f);
    EXPECT_EQ(o->GetTrackLocation()->CurrentField, Track().Tile(0, 0));
}

TEST_F(TrackLocationTest, FallingThroughTheTrackStopsTheBody)
{
    BK3DDYNAMICOBJECT* o = At("o", 10, -10);
    o->SetPosition({10, 19, -10});  // 31 below the field's height of 50
    o->TimeStep(0.01f);             // moves it; the next step finds it below
    EXPECT_EQ(o->IsResting(), 0);
    o->TimeStep(0.01f);
    EXPECT_EQ(o->IsResting(), 1);
    BK3DDYNAMICOBJECT* free = At("free", 70, -30);  // no tile: no guard
    free->SetPosition({70, -100, -30});
    free->TimeStep(0.01f);
    free->TimeStep(0.01f);
    EXPECT_EQ(free->IsResting(), 0);
}

TEST_F(DynTest, ObjectsWithoutTrackHaveNoLocation)
{
    BK3DDYNAMICOBJECT* o = MakeBox("o", OBJMAT_WOOD, 40, 0.5f, 0.5f, 0.5f, {0, 10, 0});
    EXPECT_EQ(o->TrackLocation, nullptr);
    EXPECT_EXIT(o->GetTrackLocation(), testing::ExitedWithCode(255), "TrackLocation != NULL");
}

}  // namespace
