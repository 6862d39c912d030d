// Drop objects with their table of definition files, and the checkpoints in
// driving order.

#include "fatalerror.h"
#include "trackobj.h"

#include <algorithm>
#include <utility>

namespace {

// Drop objects must stay at least this far inside each side; x runs from 0 to NumFieldsX *
// FIELDSIZE and z from 0 down to -NumFieldsY * FIELDSIZE.
constexpr float DROP_MARGIN = 2.0f;       // from the track's sides
// Squared, so it can be compared with dx*dx + dz*dz without a square root. For example, an object
// at (5,-5) and a candidate at (6,-6) give 1 + 1 = 2 < 4, which is too close.
constexpr float DROP_DISTANCE_SQ = 4.0f;  // 2 units between drop objects

}  // namespace

// The file name is not used. The edge test comes before the spacing test, so a spot that is both
// outside and crowded reports PLACE_OUTSIDE. An except of -1 checks against every drop object.
uint8_t TRACKOBJECT::CheckDropObjectPlace(const String&, float x, float z, int16_t except) const
{
    // Written so that NaN lies outside.
    if (!(x >= DROP_MARGIN && z <= -DROP_MARGIN))
        return PLACE_OUTSIDE;
    // The far sides use strict comparisons, so a point exactly DROP_MARGIN from the right or
    // bottom side is outside.
    if (!(x < Track.NumFieldsX * FIELDSIZE - DROP_MARGIN && z > DROP_MARGIN - Track.NumFieldsY * FIELDSIZE))
        return PLACE_OUTSIDE;
    for (int i = 0; i < Track.NumDropObjects; ++i) {
        // Skipping the object's own slot lets a moved object be checked without colliding with its
        // old position.
        if (i == except)
            continue;
        const float dx = x - Track.DropObject[i].Pos.x, dz = z - Track.DropObject[i].Pos.z;
        if (dx * dx + dz * dz < DROP_DISTANCE_SQ)
            return PLACE_TOO_CLOSE;
    }
    return PLACE_OK;
}

uint8_t TRACKOBJECT::AddDropObject(const String& fileIn, float x, float z, float rot, int16_t* index)
{
    *index = -1;
    // The capacity check runs before the place check, so a full table reports
    // PLACE_TOO_MANY_DROPOBJECTS even for a bad spot.
    if (Track.NumDropObjects == MAX_DROPOBJECTS)
        return PLACE_TOO_MANY_DROPOBJECTS;
    const uint8_t r = CheckDropObjectPlace(fileIn, x, z, -1);
    if (r != PLACE_OK)
        return r;
    // The name is lowercased so names differing only in case share one table entry; an already
    // listed file returns its existing index.
    const int16_t id = AddDropObjectFile(StringToLower(fileIn));
    const int i = Track.NumDropObjects++;
    Track.DropObject[i].ObjID = id;
    Track.DropObject[i].Pos = BK3DVECTOR(x, 0, z);
    Track.DropObject[i].Rot = rot;
    // With dynamics attached, the new slot must still be empty before a runtime object is created
    // there, and then all drop objects are placed again.
    if (DynamicsAssociated) {
        BKASSERT(DropObjPtr[Track.NumDropObjects - 1] == NULL);
        CreateDropObject(i);
        PlaceDropObjects();
    }
    *index = static_cast<int16_t>(i);
    return PLACE_OK;
}

// No placement check is done here; CheckDropObjectPlace with except set to id is the matching
// test.
void TRACKOBJECT::MoveDropObject(int16_t id, float x, float z, float rot)
{
    BKASSERT(id >= 0 && id < Track.NumDropObjects);
    Track.DropObject[id].Pos = BK3DVECTOR(x, 0, z);
    Track.DropObject[id].Rot = rot;
    if (DynamicsAssociated) {
        BKASSERT(DropObjPtr[id] != NULL);
        PlaceDropObjects();
    }
}

void TRACKOBJECT::RemoveDropObject(int16_t id)
{
    BKASSERT(id >= 0 && id < Track.NumDropObjects);
    // The file is released while this object still counts as a user, so ReleaseDropObjectFile sees
    // at least one user and frees the entry only when this object was its last one.
    ReleaseDropObjectFile(Track.DynamicObjectFile[Track.DropObject[id].ObjID]);
    if (DynamicsAssociated)
        DeleteDropObject(id);
    // Later objects shift down one slot to keep the array dense and in order, and the runtime
    // pointers shift with them.
    for (int i = id; i < Track.NumDropObjects - 1; ++i) {
        Track.DropObject[i] = Track.DropObject[i + 1];
        if (DynamicsAssociated)
            DropObjPtr[i] = DropObjPtr[i + 1];
    }
    // Clearing the freed last pointer keeps the empty-slot assertion in AddDropObject true.
    if (DynamicsAssociated)
        DropObjPtr[Track.NumDropObjects - 1] = nullptr;
    Track.NumDropObjects -= 1;
}

int16_t TRACKOBJECT::AddDropObjectFile(const String& file)
{
    // Names are compared exactly, so callers pass lowercased names to avoid duplicate entries.
    for (int i = 0; i < Track.NumDynamicObjectFiles; ++i)
        if (Track.DynamicObjectFile[i] == file)
            return static_cast<int16_t>(i);
    if (Track.NumDynamicObjectFiles >= MAX_USED_TRACKFILES) {
        BKERROR("Error concerning the current track!\nThe maximum of different drop object files is reached.");
        return 0;
    }
    Track.DynamicObjectFile[Track.NumDynamicObjectFiles] = file;
    return Track.NumDynamicObjectFiles++;
}

// The file table is kept dense by moving the last entry into the freed slot. For example, with
// files [a,b,c] and a released by its only user, c moves to slot 0, objects with ObjID 2 become 0,
// and the count drops to 2.
void TRACKOBJECT::ReleaseDropObjectFile(const String& file)
{
    int id = -1;
    for (int i = 0; i < Track.NumDynamicObjectFiles && id < 0; ++i)
        if (Track.DynamicObjectFile[i] == file)
            id = i;
    BKASSERT_TEXT(id != -1, "PrevID != -1");
    int users = 0;
    for (int i = 0; i < Track.NumDropObjects; ++i)
        if (Track.DropObject[i].ObjID == id)
            ++users;
    // The caller's own object is still counted, so more than one user means someone else still
    // needs the file.
    if (users > 1)
        return;
    const int last = Track.NumDynamicObjectFiles - 1;
    if (id != last) {
        Track.DynamicObjectFile[id] = Track.DynamicObjectFile[last];
        for (int i = 0; i < Track.NumDropObjects; ++i)
            if (Track.DropObject[i].ObjID == last)
                Track.DropObject[i].ObjID = static_cast<int16_t>(id);
    }
    Track.NumDynamicObjectFiles -= 1;
}

// Only the list entry is removed; the field's tile is left alone. Later entries shift down, so the
// driving order is kept.
void TRACKOBJECT::RemoveCheckpoint(int16_t x, int16_t y)
{
    BKASSERT_TEXT(x >= 0 && x <= Track.NumFieldsX - 1, "x >= 0 && x <= Track.NumFieldsX-1");
    BKASSERT_TEXT(y >= 0 && y <= Track.NumFieldsY - 1, "y >= 0 && y <= Track.NumFieldsY-1");
    const int n = FIELDNUM(x, y);
    int i = 0;
    while (i < Track.NumCheckpoints && Track.Checkpoint[i] != n)
        ++i;
    BKASSERT(i != Track.NumCheckpoints);
    // This return is reached only when the assertion is compiled out and the field is not in the
    // list.
    if (i == Track.NumCheckpoints)
        return;
    for (; i < Track.NumCheckpoints - 1; ++i)
        Track.Checkpoint[i] = Track.Checkpoint[i + 1];
    Track.NumCheckpoints -= 1;
}

uint8_t TRACKOBJECT::AddCheckpoint(int16_t x, int16_t y, int8_t rot, const String& file, int16_t addAfter)
{
    BKASSERT_TEXT(x >= 0 && x <= Track.NumFieldsX - 1, "x >= 0 && x <= Track.NumFieldsX-1");
    BKASSERT_TEXT(y >= 0 && y <= Track.NumFieldsY - 1, "y >= 0 && y <= Track.NumFieldsY-1");
    if (Track.NumCheckpoints == MAX_CHECKPOINTS)
        return PLACE_TOO_MANY_CHECKPOINTS;
    BKASSERT_TEXT(addAfter == ADD_CP_AT_FIRST_POS || addAfter < Track.NumCheckpoints,
                  "addafter == ADD_CP_AT_FIRST_POS || addafter < Track.NumCheckpoints");
    const int n = FIELDNUM(x, y);
    // An existing checkpoint tile on the field is refused instead of replaced, so the field cannot
    // appear twice in the list. Part fields are checked first because their ObjID is a part marker
    // and has no info entry of its own.
    if (!IsFieldPart(Track.Field[n].ObjID) && (InfoOfField(n).FieldFlags & FIELDFLAG_IS_CHECKPOINT))
        return PLACE_CHECKPOINT_IN_WAY;
    // On failure the result is passed through and the list is left unchanged.
    const uint8_t r = SetFieldObject(file, x, y, rot, 0);
    if (r == PLACE_OK) {
        // The placement may have taken checkpoints out before this one.
        const int at = std::min<int>(addAfter + 1, Track.NumCheckpoints);
        // Entries shift right from the end; this writes index NumCheckpoints, which the capacity
        // check above keeps in range.
        for (int i = Track.NumCheckpoints; i > at; --i)
            Track.Checkpoint[i] = Track.Checkpoint[i - 1];
        Track.Checkpoint[at] = static_cast<int16_t>(n);
        Track.NumCheckpoints += 1;
        BKASSERT_TEXT(InfoOfField(n).FieldFlags & FIELDFLAG_IS_CHECKPOINT,
                      "Track.FieldInfo[ Track.Field[FIELDNUM( x, y )].ObjID ].FieldFlags & FIELDFLAG_IS_CHECKPOINT");
    }
    return r;
}

void TRACKOBJECT::DeleteCheckpoint(int16_t cp)
{
    BKASSERT(cp >= 0 && cp < Track.NumCheckpoints);
    const int n = Track.Checkpoint[cp];
    BKASSERT_TEXT(InfoOfField(n).FieldFlags & FIELDFLAG_IS_CHECKPOINT,
                  "Track.FieldInfo[ Track.Field[Track.Checkpoint[cp]].ObjID ].FieldFlags & FIELDFLAG_IS_CHECKPOINT");
    // The default tile clears the checkpoint flag, and SetFieldObject then calls RemoveCheckpoint,
    // so the list is updated there. The field number is split into column n % NumFieldsX and row n
    // / NumFieldsX.
    SetFieldObject(DEFAULT_FIELD_FILE, static_cast<int16_t>(n % Track.NumFieldsX),
                   static_cast<int16_t>(n / Track.NumFieldsX), 0, 0);
}

void TRACKOBJECT::MoveCheckpointUp(int16_t cp)
{
    BKASSERT(cp >= 0 && cp < Track.NumCheckpoints);
    // Swaps with the previous entry in driving order; the first entry stays put.
    if (cp > 0 && Track.NumCheckpoints >= 2)
        std::swap(Track.Checkpoint[cp], Track.Checkpoint[cp - 1]);
}

void TRACKOBJECT::MoveCheckpointDown(int16_t cp)
{
    BKASSERT(cp >= 0 && cp < Track.NumCheckpoints);
    // Swaps with the next entry; the last entry stays put.
    if (cp < Track.NumCheckpoints - 1 && Track.NumCheckpoints >= 2)
        std::swap(Track.Checkpoint[cp], Track.Checkpoint[cp + 1]);
}
