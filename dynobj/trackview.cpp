// The track view of the dynamic objects over the engine's track (BKTrack):
// the default of DynamicsTrack.
#include "trackobj.h"
#include "tracklocation.h"

// The tile object's size in fields and its polygon object (tileaccess.cpp: the
// tile and track headers cannot meet in one file).
int TileFieldSizeX(const BK3DPOLYGONOBJECT* tile);
int TileFieldSizeY(const BK3DPOLYGONOBJECT* tile);
BK3DPOLYGONOBJECT* TileAsPolygonObject(BK3DFIELDOBJECT* tile);

namespace {

class BKTrackView : public DynamicsTrackView {
public:
    bool Is3DDataAssociated() const override { return BKTrack && BKTrack->Is3DDataAssociated(); }
    int NumFieldsX() const override { return BKTrack->Track.NumFieldsX; }
    int NumFieldsY() const override { return BKTrack->Track.NumFieldsY; }
    TrackFieldPart GetFieldPart(int x, int y) const override
    {
        if (!OnGrid(x, y))
            return TrackFieldPart::Main;
        switch (BKTrack->Track.Field[BKTrack->FIELDNUM(x, y)].ObjID) {
        case FIELDPART_RIGHTTOP: return TrackFieldPart::RightTop;
        case FIELDPART_LEFTBOTTOM: return TrackFieldPart::LeftBottom;
        case FIELDPART_RIGHTBOTTOM: return TrackFieldPart::RightBottom;
        default: return TrackFieldPart::Main;
        }
    }
    BK3DPOLYGONOBJECT* GetFieldObject(int x, int y) const override
    {
        if (!OnGrid(x, y))
            return nullptr;
        BK3DFIELDOBJECT* tile = BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y));
        return tile ? TileAsPolygonObject(tile) : nullptr;
    }
    int GetFieldSizeX(const BK3DPOLYGONOBJECT* tile) const override { return TileFieldSizeX(tile); }
    int GetFieldSizeY(const BK3DPOLYGONOBJECT* tile) const override { return TileFieldSizeY(tile); }
    // Without a track the ground is the plane y = 0.
    float GetFieldHeight(int x, int y) const override { return BKTrack ? BKTrack->GetFieldHeight(x, y) : 0.0f; }
    float GetGroundHeight(float x, float z) const override
    {
        return BKTrack ? BKTrack->GetGroundHeight(BK3DVECTOR(x, 0, z)) : 0.0f;
    }
    void GetGroundNormal(float x, float z, float& nx, float& ny, float& nz) const override
    {
        BK3DVECTOR n(0, 1, 0);
        if (BKTrack)
            BKTrack->GetTerrainNormal(BK3DVECTOR(x, 0, z), n);
        nx = n.x, ny = n.y, nz = n.z;
    }

private:
    static bool OnGrid(int x, int y)
    {
        return BKTrack && x >= 0 && y >= 0 && x < BKTrack->Track.NumFieldsX && y < BKTrack->Track.NumFieldsY;
    }
};

BKTrackView TheTrackView;

}  // namespace

DynamicsTrackView* const EngineTrackView = &TheTrackView;
DynamicsTrackView* DynamicsTrack = &TheTrackView;
