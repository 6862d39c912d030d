// The track location of a dynamic object and its in-shadow test against the
// neighbouring tiles.
#include "dynobj.h"
#include "engine.h"
#include "fatalerror.h"
#include "vecops.h"
#include "world.h"

namespace {

// The shadow test segment runs from 0.2 to 70 units against the sun direction from the object's
// position, so the object's own surface at the start is stepped over.
const float SHADOW_SEGMENT_NEAR = 0.2f;
const float SHADOW_SEGMENT_FAR = 70.0f;

// True only while a view is set and that view reports its 3D data as associated.
bool TrackAssociated() { return DynamicsTrack && DynamicsTrack->Is3DDataAssociated(); }

}  // namespace

DynamicsTrackView* DynamicsTrack = nullptr;

// Requires that no record exists yet; without an associated track the object is left with none.
void BK3DDYNAMICOBJECT::CreateTrackLocation()
{
    BKASSERT_TEXT(TrackLocation == nullptr, "TrackLocation == NULL");
    if (!TrackAssociated())
        return;
    // A new record starts with Cleared set, so the update right after fills the neighbour window
    // even when the field index matches the default 0.
    TrackLocation = new TRACKLOCATION();
    UpdateTrackLocation();
}

// A missing record is expected only while no track is associated, which the assertion checks.
void BK3DDYNAMICOBJECT::DeleteTrackLocation()
{
    if (TrackLocation) {
        delete TrackLocation;
        TrackLocation = nullptr;
        return;
    }
    BKASSERT_TEXT(!TrackAssociated(), "BKTrack == NULL || BKTrack->Is3DDataAssociated() == 0");
}

void BK3DDYNAMICOBJECT::UpdateTrackLocation()
{
    if (!TrackLocation || !TrackAssociated())
        return;
    TRACKLOCATION& l = *TrackLocation;
    const DynamicsTrackView& t = *DynamicsTrack;
    const int nx = t.NumFieldsX(), ny = t.NumFieldsY();
    const float x = Position.x, z = Position.z;
    const int16_t old = l.FieldIndex;
    const bool wasCleared = l.Cleared;
    // Fields are 20 units wide: x grows with FieldX and z falls as FieldY grows. Off the grid, the
    // record is reset and Cleared is set again, forcing a full refresh on re-entry.
    if (x < 0 || x >= nx * TRACK_FIELD_SIZE || z > 0 || z <= -ny * TRACK_FIELD_SIZE) {
        l = TRACKLOCATION();
        return;
    }
    // For x = 45, z = -30: FieldX = 2, FieldY = 1, FieldIndex = nx + 2.
    l.FieldX = static_cast<int16_t>(x / TRACK_FIELD_SIZE);
    l.FieldY = static_cast<int16_t>(z / -TRACK_FIELD_SIZE);
    l.FieldIndex = static_cast<int16_t>(l.FieldY * nx + l.FieldX);
    const float r = BoundingRadius;
    const float left = l.FieldX * TRACK_FIELD_SIZE, top = -l.FieldY * TRACK_FIELD_SIZE;
    // InsideField is 1 only when the bounding radius around the position lies strictly within the
    // field's square.
    l.InsideField =
        (x - r > left && x + r < left + TRACK_FIELD_SIZE && z + r < top && z - r > top - TRACK_FIELD_SIZE) ? 1 : 0;
    l.Cleared = false;
    // The 3 x 3 window is rebuilt only when the field changes or the record was cleared.
    if (l.FieldIndex == old && !wasCleared)
        return;
    for (int i = 0; i < TRACKLOCATION_WINDOW; ++i) {
        const int yy = l.FieldY - 1 + i;
        for (int j = 0; j < TRACKLOCATION_WINDOW; ++j) {
            const int xx = l.FieldX - 1 + j;
            BK3DPOLYGONOBJECT*& cell = l.Neighbour[i][j];
            cell = nullptr;
            if (yy < 0 || yy >= ny || xx < 0 || xx >= nx)
                continue;
            cell = t.GetFieldObject(xx, yy);
            // GetFieldObject is null for part fields. Only cells in the window's top row or left
            // column resolve such a field to its owning tile, which may lie outside the window.
            // Other cells' owners are already inside it, so a tile can fill several cells.
            if (cell || (i != 0 && j != 0))
                continue;
            const TrackFieldPart part = t.GetFieldPart(xx, yy);
            if (i == 0) {
                if (part == TrackFieldPart::RightBottom)
                    cell = t.GetFieldObject(xx - 1, yy - 1);
                else if (j == 2 && part == TrackFieldPart::LeftBottom)
                    cell = t.GetFieldObject(xx, yy - 1);
            } else {
                if (part == TrackFieldPart::RightBottom)
                    cell = t.GetFieldObject(xx - 1, yy - 1);
                else if (i == 2 && part == TrackFieldPart::RightTop)
                    cell = t.GetFieldObject(xx - 1, yy);
            }
        }
    }
    // Null when the object stands on a part field of a larger tile.
    l.CurrentField = l.Neighbour[1][1];
}

void BK3DDYNAMICOBJECT::UpdateShadowState()
{
    if (!TrackLocation || !TrackAssociated()) {
        BK3DPOLYGONOBJECT::UpdateShadowState();
        return;
    }
    // The line test runs only once the countdown has reached zero. Resetting it to zero at the end
    // makes the next call test again.
    ShadowCountdown -= BKRender ? BKRender->GetFrameTime() : 0.0f;
    if (ShadowCountdown > 0)
        return;
    // Without a renderer, the sun shines straight down.
    const BK3DVECTOR d = BKRender ? BKRender->GetSunDirection() : BK3DVECTOR(0, -1, 0);
    const BK3DVECTOR& p = Position;
    const BK3DVECTOR nearPoint = VSub(p, VScale(d, SHADOW_SEGMENT_NEAR));
    const BK3DVECTOR farPoint = VSub(p, VScale(d, SHADOW_SEGMENT_FAR));
    InShadow = 0;
    for (int k = 0; k < TRACKLOCATION_WINDOW * TRACKLOCATION_WINDOW && BKWorld; ++k) {
        const int i = k / 3, j = k % 3;
        BK3DPOLYGONOBJECT* tile = TrackLocation->Neighbour[i][j];
        if (!tile)
            continue;
        // A 1x1 tile on the window edge that lies on the side opposite the segment's direction
        // cannot cross it, so it is skipped. Larger tiles are always tested, since they may reach
        // over the centre.
        if (DynamicsTrack->GetFieldSizeX(tile) == 1 && DynamicsTrack->GetFieldSizeY(tile) == 1) {
            if ((j == 0 && d.x < 0) || (j == 2 && d.x > 0) || (i == 0 && d.z > 0) || (i == 2 && d.z < 0))
                continue;
        }
        if (BKWorld->TestLineAgainstObject(tile, nearPoint, farPoint, 0)) {
            InShadow = 1;
            break;
        }
    }
    ShadowCountdown = 0;
}
