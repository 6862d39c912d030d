#pragma once
// TRACKLOCATION: the field of the track under a dynamic object, whether the
// object lies wholly inside it, and the tiles of the 3 x 3 fields around it.
//
// The track is reached through DynamicsTrack, the view of the track that the
// dynamic objects need (the grid, the tile standing on a field, the part
// markers of larger tiles and the field heights). The track sets it while its 3D
// data is associated and clears it after (a test may put another in its place);
// while it is null, objects have no track location.

#include <cstdint>

class BK3DPOLYGONOBJECT;

constexpr float TRACK_FIELD_SIZE = 20.0f;
constexpr int TRACKLOCATION_WINDOW = 3;

// What a field holds of a larger tile.
enum class TrackFieldPart : uint8_t { Main, RightTop, LeftBottom, RightBottom };

class DynamicsTrackView {
public:
    virtual ~DynamicsTrackView() = default;
    virtual bool Is3DDataAssociated() const = 0;
    virtual int NumFieldsX() const = 0;
    virtual int NumFieldsY() const = 0;
    virtual TrackFieldPart GetFieldPart(int x, int y) const = 0;
    // The tile whose main field is (x, y); null for a part field or off the grid.
    virtual BK3DPOLYGONOBJECT* GetFieldObject(int x, int y) const = 0;
    // The tile's size in fields.
    virtual int GetFieldSizeX(const BK3DPOLYGONOBJECT* tile) const = 0;
    virtual int GetFieldSizeY(const BK3DPOLYGONOBJECT* tile) const = 0;
    virtual float GetFieldHeight(int x, int y) const = 0;
    // The ground's height and unit normal at world x, z.
    virtual float GetGroundHeight(float x, float z) const = 0;
    virtual void GetGroundNormal(float x, float z, float& nx, float& ny, float& nz) const = 0;
};

extern DynamicsTrackView* DynamicsTrack;

struct TRACKLOCATION {
    int16_t FieldIndex = 0;
    int16_t FieldX = 0;
    int16_t FieldY = 0;
    BK3DPOLYGONOBJECT* CurrentField = nullptr;
    BK3DPOLYGONOBJECT* Neighbour[TRACKLOCATION_WINDOW][TRACKLOCATION_WINDOW] = {};
    uint8_t InsideField = 0;
    // Internal: true while the record is cleared (new, or left the grid).
    bool Cleared = true;
};
