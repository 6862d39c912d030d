// Growing or shrinking the field grid on any side at once.

#include "fatalerror.h"
#include "logfile.h"
#include "trackobj.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Height scale for terrain map cells two steps from the map's edge.
constexpr float THIRD_RING_SCALE = 0.33f;
// Height scale for cells three steps from the edge, so hills fade out towards the flat outer rim.
constexpr float FOURTH_RING_SCALE = 0.66f;

}  // namespace

// Positive extensions grow a side and negative ones shrink it. Content that falls outside is
// removed first. A copy of the old track is then replayed into the reset grid with shifted
// coordinates. Checkpoints are added after all other tiles, in their old order, and the terrain
// heights are copied last.
void TRACKOBJECT::ResizeTrack(const TRACKEXTENSION* ext)
{
    WriteLog("Resizing track...\n");
    // Must run without render data attached, since the grid is rebuilt underneath it.
    BKASSERT(DataAssociated == 0);
    const int L = ext->ExtendLeft, R = ext->ExtendRight, T = ext->ExtendTop, B = ext->ExtendBottom;
    BKASSERT_TEXT((Track.NumFieldsX + L + R) * (Track.NumFieldsY + T + B) < MAX_FIELDS,
                  "(Track.NumFieldsX+ext->ExtendLeft+ext->ExtendRight)* "
                  "(Track.NumFieldsY+ext->ExtendTop+ext->ExtendBottom) < MAX_FIELDS");
    BKASSERT_TEXT((Track.NumFieldsX + R + L + 1) >= 4, "(Track.NumFieldsX+ext->ExtendRight+ext->ExtendLeft+1) >= 4");
    BKASSERT_TEXT((Track.NumFieldsY + B + T + 1) >= 4, "(Track.NumFieldsY+ext->ExtendBottom+ext->ExtendTop+1) >= 4");
    const int X = Track.NumFieldsX, Y = Track.NumFieldsY;

    // Fields and drop objects that fall outside go first.
    for (int y = 0; y < Y; ++y)
        for (int x = 0; x < X; ++x)
            if (x < -L || x > X - 1 + R || y < -T || y > Y - 1 + B)
                SetFieldObject(DEFAULT_FIELD_FILE, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0);
    // The kept area in the old coordinates, with x to the right and z negative downwards.
    const float minX = -L * static_cast<float>(FIELDSIZE), maxX = (X + R) * static_cast<float>(FIELDSIZE);
    const float minZ = -(Y + B) * static_cast<float>(FIELDSIZE), maxZ = T * static_cast<float>(FIELDSIZE);
    for (int i = 0; i < Track.NumDropObjects;) {
        const BK3DVECTOR& p = Track.DropObject[i].Pos;
        if (p.x < minX || p.x > maxX || p.z < minZ || p.z > maxZ) {
            RemoveDropObject(static_cast<int16_t>(i));
            // Removal shifts the later objects down, so the scan starts again from the first one.
            i = 0;
        } else {
            ++i;
        }
    }

    auto copy = std::make_unique<TRACK>();
    // The copy keeps the old tiles, file names and terrain while the live track is reset.
    CopyTrack(Track, *copy);
    struct NotedCheckpoint {
        int Column, Row;
    };
    std::vector<NotedCheckpoint> checkpoints;
    for (int k = 0; k < copy->NumCheckpoints; ++k)
        checkpoints.push_back({copy->Checkpoint[k] % X, copy->Checkpoint[k] / X});
    // The list is rebuilt by AddCheckpoint below.
    Track.NumCheckpoints = 0;

    Track.NumFieldsX = static_cast<int16_t>(X + L + R);
    Track.NumFieldsY = static_cast<int16_t>(Y + T + B);
    Track.NumFields = static_cast<int16_t>(Track.NumFieldsX * Track.NumFieldsY);
    BKASSERT(Track.NumFieldsX > 2);
    BKASSERT(Track.NumFieldsY > 2);
    BKASSERT(Track.NumFields <= MAX_FIELDS);

    FreeTerrainMap();
    // The file table starts empty and is refilled by the SetFieldObject calls that follow.
    Track.NumFieldObjectFiles = 0;
    AllocateTerrainMap();
    LoadTerrainHeightMap("DEFAULT", 0.0f);
    ResetTrackFields(NO_HILLS);

    auto isNoted = [&](int ox, int oy) {
        for (const NotedCheckpoint& c : checkpoints)
            if (c.Column == ox && c.Row == oy)
                return true;
        return false;
    };
    for (int y = 0; y < Track.NumFieldsY; ++y)
        for (int x = 0; x < Track.NumFieldsX; ++x) {
            const int ox = x - L, oy = y - T;
            if (ox < 0 || ox >= X || oy < 0 || oy >= Y)
                continue;
            const TRACKFIELD& old = copy->Field[oy * X + ox];
            // Part fields are covered by their main field's larger tile. Checkpoint fields are
            // left for AddCheckpoint so they go back into the list.
            if (IsFieldPart(old.ObjID) || isNoted(ox, oy))
                continue;
            SetFieldObject(copy->FieldObjectFile[old.ObjID], static_cast<int16_t>(x), static_cast<int16_t>(y),
                           static_cast<int8_t>(old.Rot), static_cast<int8_t>(old.Mirror));
        }
    for (size_t k = 0; k < checkpoints.size(); ++k) {
        const TRACKFIELD& old = copy->Field[checkpoints[k].Row * X + checkpoints[k].Column];
        // addAfter is k - 1, so each checkpoint goes after the previous one; for k = 0 the cast
        // yields -1, which places it first.
        AddCheckpoint(static_cast<int16_t>(checkpoints[k].Column + L), static_cast<int16_t>(checkpoints[k].Row + T),
                      static_cast<int8_t>(old.Rot), copy->FieldObjectFile[old.ObjID], static_cast<int16_t>(k - 1));
    }
    for (int i = 0; i < Track.NumDropObjects; ++i) {
        // L new columns on the left move every x right, and T new rows on top move every z further
        // negative.
        Track.DropObject[i].Pos.x += L * FIELDSIZE;
        Track.DropObject[i].Pos.z -= T * FIELDSIZE;
    }

    TRACKTERRAIN& t = Track.Terrain;
    const int W = t.MapSizeX, H = t.MapSizeZ;
    const int oldW = copy->Terrain.MapSizeX, oldH = copy->Terrain.MapSizeZ;
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            // Map cells shift by MAP_STEPS_PER_FIELD per added field; cells beyond the old map
            // keep the default map's height.
            const int oi = i - MAP_STEPS_PER_FIELD * L, oj = j - MAP_STEPS_PER_FIELD * T;
            float& y = t.TerrainMapData[j * W + i].Position.y;
            if (oi >= 0 && oi < oldW && oj >= 0 && oj < oldH)
                y = copy->Terrain.TerrainMapData[oj * oldW + oi].Position.y;
            // ring is the cell distance to the nearest map edge. Rings 0 and 1 are flattened to 0,
            // and rings 2 and 3 are scaled by 0.33 and 0.66.
            const int ring = std::min({i, j, W - 1 - i, H - 1 - j});
            if (ring <= 1)
                y = 0;
            else if (ring == 2)
                y *= THIRD_RING_SCALE;
            else if (ring == 3)
                y *= FOURTH_RING_SCALE;
        }
    delete[] copy->Terrain.TerrainMapData;
    // Normals are rebuilt from the final heights.
    CalcTerrainNormals();
}
