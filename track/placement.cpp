// Putting tiles on the fields of the track: single and larger tiles, taking a
// larger tile apart, the compact table of tile files and the placement check.

#include "fatalerror.h"
#include "tileplace.h"
#include "trackobj.h"

#include <vector>

namespace {

void AssertField(const TRACK& t, int x, int y)
{
    BKASSERT_TEXT(x >= 0 && x <= t.NumFieldsX - 1, "x >= 0 && x <= Track.NumFieldsX-1");
    BKASSERT_TEXT(y >= 0 && y <= t.NumFieldsY - 1, "y >= 0 && y <= Track.NumFieldsY-1");
}

}  // namespace

uint8_t TRACKOBJECT::SetFieldObject(const String& fileIn, int16_t x, int16_t y, int8_t rot, int8_t mirror)
{
    // Asserts that x and y lie on the grid.
    AssertField(Track, x, y);
    BKASSERT(rot >= 0 && rot <= 3);
    String file = StringToLower(fileIn);
    const int n = FIELDNUM(x, y);
    // The header is read by name to learn the tile size and its hill replacement.
    const FIELDINFO info = ReadFieldInfo(file);
    if (info.SizeX > 1 || info.SizeY > 1)
        return SetBigFieldObject(file, x, y, rot, mirror);

    // A value of -1 means the field holds a 1×1 tile, not a part or the main field of a larger
    // one.
    const int16_t big = GetBigFieldObjectID(x, y);
    String old;
    bool hillSide = false;
    if (big == -1) {
        old = Track.FieldObjectFile[Track.Field[n].ObjID];
        const uint16_t flags = InfoOfField(n).FieldFlags;
        // Hill edges accept nothing. Hill sides accept only the tile's hill variant, keeping the
        // slope's own rotation and mirroring instead of the requested ones.
        if (flags & FIELDFLAG_GROUND_EDGE)
            return PLACE_BAD_GROUND;
        if (flags & FIELDFLAG_GROUND_SIDE) {
            if (info.HillReplacement == "NONE")
                return PLACE_BAD_GROUND;
            file = StringToLower(info.HillReplacement);
            rot = static_cast<int8_t>(Track.Field[n].Rot);
            mirror = static_cast<int8_t>(Track.Field[n].Mirror);
            hillSide = true;
        }
        // The field leaves the checkpoint list before its tile changes.
        if (flags & FIELDFLAG_IS_CHECKPOINT)
            RemoveCheckpoint(x, y);
    } else {
        // After the split every field of the larger tile holds the default file, so that is the
        // file being replaced here.
        old = DEFAULT_FIELD_FILE;
        SplitBigFieldObject(x, y);
    }
    // The field still holds the old id while the exchange counts users, so a field that was the
    // sole user frees that entry.
    Track.Field[n].ObjID = ExchangeFieldObjectFile(file, old);
    Track.Field[n].Rot = static_cast<uint8_t>(rot);
    Track.Field[n].Mirror = static_cast<uint8_t>(mirror);
    if (DataAssociated)
        ReplaceTileObject(n, hillSide ? Track.Field[n].Height - 5.0f : Track.Field[n].Height);
    return PLACE_OK;
}

// Tiles span 1 or 2 fields per axis. Every covered field that is not already a part must be flat.
// Each covered field is then cleared to the default tile before the new tile is written.
uint8_t TRACKOBJECT::SetBigFieldObject(const String& fileIn, int16_t x, int16_t y, int8_t rot, int8_t mirror)
{
    AssertField(Track, x, y);
    const String file = StringToLower(fileIn);
    const int n = FIELDNUM(x, y);
    const FIELDINFO info = ReadFieldInfo(file);
    const int sx = RotatedSizeX(info.SizeX, info.SizeY, rot), sy = RotatedSizeY(info.SizeX, info.SizeY, rot);
    if (x + sx - 1 > Track.NumFieldsX - 1 || y + sy - 1 > Track.NumFieldsY - 1)
        return PLACE_OUTSIDE;

    // For a 2×2 tile the covered fields are n, n+1, n+NumFieldsX and n+NumFieldsX+1.
    int covered[4];
    int count = 0;
    covered[count++] = n;
    if (sx == 2)
        covered[count++] = n + 1;
    if (sy == 2)
        covered[count++] = n + Track.NumFieldsX;
    if (sx == 2 && sy == 2)
        covered[count++] = n + Track.NumFieldsX + 1;
    for (int i = 0; i < count; ++i)
        if (!IsFieldPart(Track.Field[covered[i]].ObjID) &&
            !(InfoOfField(covered[i]).FieldFlags & FIELDFLAG_GROUND_FLAT))
            return PLACE_BAD_GROUND;

    for (int i = 0; i < count; ++i) {
        const int f = covered[i];
        const int16_t fx = static_cast<int16_t>(f % Track.NumFieldsX), fy = static_cast<int16_t>(f / Track.NumFieldsX);
        // Splitting a larger tile turns its parts into default fields, so a later covered field
        // from that same tile is then a plain default field. Exchanging default for default leaves
        // it as it is.
        if (GetBigFieldObjectID(fx, fy) == -1) {
            if (InfoOfField(f).FieldFlags & FIELDFLAG_IS_CHECKPOINT)
                RemoveCheckpoint(fx, fy);
            const String was = Track.FieldObjectFile[Track.Field[f].ObjID];
            Track.Field[f].ObjID = ExchangeFieldObjectFile(DEFAULT_FIELD_FILE, was);
        } else {
            SplitBigFieldObject(fx, fy);
        }
    }
    auto mark = [&](int f, int16_t part) {
        Track.Field[f].ObjID = part;
        Track.Field[f].Rot = static_cast<uint8_t>(rot);
        Track.Field[f].Mirror = static_cast<uint8_t>(mirror);
    };
    // Secondary fields get part markers instead of file ids, so only the main field uses the file
    // table.
    if (sx == 2)
        mark(n + 1, FIELDPART_RIGHTTOP);
    if (sy == 2)
        mark(n + Track.NumFieldsX, FIELDPART_LEFTBOTTOM);
    if (sx == 2 && sy == 2)
        mark(n + Track.NumFieldsX + 1, FIELDPART_RIGHTBOTTOM);
    Track.Field[n].ObjID = ExchangeFieldObjectFile(file, DEFAULT_FIELD_FILE);
    Track.Field[n].Rot = static_cast<uint8_t>(rot);
    Track.Field[n].Mirror = static_cast<uint8_t>(mirror);

    // Part fields lose their own render objects; only the main field keeps one.
    if (DataAssociated) {
        for (int i = 1; i < count; ++i)
            DeleteTileObject(covered[i]);
        ReplaceTileObject(n, Track.Field[n].Height);
    }
    return PLACE_OK;
}

void TRACKOBJECT::SplitBigFieldObject(int16_t x, int16_t y)
{
    AssertField(Track, x, y);
    // A part field resolves to the main field of its tile.
    const int n = MainFieldOf(FIELDNUM(x, y));
    BKASSERT_TEXT(n >= 0, "Fld >= 0");
    const FIELDINFO& info = InfoOfField(n);
    const int rot = Track.Field[n].Rot;
    const int rx = RotatedSizeX(info.SizeX, info.SizeY, rot), ry = RotatedSizeY(info.SizeX, info.SizeY, rot);
    // A larger checkpoint tile takes its checkpoint with it.
    if (info.FieldFlags & FIELDFLAG_IS_CHECKPOINT)
        for (int c = 0; c < Track.NumCheckpoints; ++c)
            if (Track.Checkpoint[c] == n) {
                RemoveCheckpoint(static_cast<int16_t>(n % Track.NumFieldsX),
                                 static_cast<int16_t>(n / Track.NumFieldsX));
                break;
            }
    const String was = Track.FieldObjectFile[Track.Field[n].ObjID];
    // The default id is fetched once for the main field and then written into each part field,
    // which must carry the expected marker.
    const int16_t id = ExchangeFieldObjectFile(DEFAULT_FIELD_FILE, was);
    Track.Field[n].ObjID = id;
    std::vector<int> parts;
    if (rx == 2) {
        BKASSERT_TEXT(Track.Field[n + 1].ObjID == FIELDPART_RIGHTTOP,
                      "Track.Field[ Fld+1 ].ObjID == FIELDPART_RIGHTTOP");
        Track.Field[n + 1].ObjID = id;
        parts.push_back(n + 1);
    }
    if (ry == 2) {
        BKASSERT_TEXT(Track.Field[n + Track.NumFieldsX].ObjID == FIELDPART_LEFTBOTTOM,
                      "Track.Field[ Fld+Track.NumFieldsX ].ObjID == FIELDPART_LEFTBOTTOM");
        Track.Field[n + Track.NumFieldsX].ObjID = id;
        parts.push_back(n + Track.NumFieldsX);
    }
    if (rx == 2 && ry == 2) {
        BKASSERT_TEXT(Track.Field[n + Track.NumFieldsX + 1].ObjID == FIELDPART_RIGHTBOTTOM,
                      "Track.Field[ Fld+Track.NumFieldsX+1 ].ObjID == FIELDPART_RIGHTBOTTOM");
        Track.Field[n + Track.NumFieldsX + 1].ObjID = id;
        parts.push_back(n + Track.NumFieldsX + 1);
    }
    if (DataAssociated) {
        ReplaceTileObject(n, Track.Field[n].Height);
        for (int f : parts)
            ReplaceTileObject(f, Track.Field[f].Height);
    }
}

// Returns the main field's file index for tiles larger than 1×1, and -1 for single tiles,
// including when asked about a part field's owner.
int16_t TRACKOBJECT::GetBigFieldObjectID(int16_t x, int16_t y) const
{
    AssertField(Track, x, y);
    const int n = MainFieldOf(FIELDNUM(x, y));
    BKASSERT_TEXT(n >= 0, "Fld >= 0");
    const FIELDINFO& info = InfoOfField(n);
    return info.SizeX != 1 || info.SizeY != 1 ? Track.Field[n].ObjID : int16_t(-1);
}

// Entries are reference counted by scanning all fields; the caller's field must still hold oldFile
// when this is called. If that field is the sole user, the old entry is renamed or removed.
// Otherwise the new name is looked up or appended.
int16_t TRACKOBJECT::ExchangeFieldObjectFile(const String& newFile, const String& oldFile)
{
    int newId = FindFieldObjectFile(newFile);
    const int prevId = FindFieldObjectFile(oldFile);
    BKASSERT_TEXT(prevId != -1, "PrevID != -1");
    int users = 0;
    for (int n = 0; n < Track.NumFields; ++n)
        if (Track.Field[n].ObjID == prevId)
            ++users;
    if (newId == prevId)
        return static_cast<int16_t>(prevId);
    // Example: with files [grass, road, ramp] and the sole user of grass (id 0) switching to ramp,
    // the last entry moves into slot 0, fields holding 2 become 0, newId becomes 0, and the count
    // drops to 2.
    if (users < 2) {
        if (newId == -1) {
            // A new name takes over the freed slot, so no renumbering is needed.
            Track.FieldObjectFile[prevId] = newFile;
            Track.FieldInfo[prevId] = ReadFieldInfo(newFile);
            return static_cast<int16_t>(prevId);
        }
        const int last = Track.NumFieldObjectFiles - 1;
        if (prevId != last) {
            // The header moves with the name: a missing tile's made-up header
            // cannot be read again.
            Track.FieldObjectFile[prevId] = Track.FieldObjectFile[last];
            Track.FieldInfo[prevId] = Track.FieldInfo[last];
            for (int n = 0; n < Track.NumFields; ++n)
                if (Track.Field[n].ObjID == last)
                    Track.Field[n].ObjID = static_cast<int16_t>(prevId);
            // When the target was the moved entry, its id is now the freed slot.
            if (newId == last)
                newId = prevId;
        }
        Track.NumFieldObjectFiles -= 1;
        return static_cast<int16_t>(newId);
    }
    if (newId == -1) {
        if (Track.NumFieldObjectFiles >= MAX_USED_TRACKFILES) {
            BKERROR("Error concerning the current track!\nThe maximum of different field object files is reached.");
            return 0;
        }
        const int id = Track.NumFieldObjectFiles++;
        Track.FieldObjectFile[id] = newFile;
        Track.FieldInfo[id] = ReadFieldInfo(newFile);
        return static_cast<int16_t>(id);
    }
    return static_cast<int16_t>(newId);
}

// Checks a placement without changing anything, with the same ground rules as the setters; the
// last argument is unused. A covered checkpoint gives PLACE_REPLACES_CHECKPOINT when the new tile
// is itself a checkpoint, and PLACE_CHECKPOINT_IN_WAY otherwise.
uint8_t TRACKOBJECT::CheckFieldObjectPlace(const FIELDINFO& info, int16_t x, int16_t y, int8_t rot, int) const
{
    if (x < 0 || y < 0)
        return PLACE_OUTSIDE;
    const int sx = RotatedSizeX(info.SizeX, info.SizeY, rot), sy = RotatedSizeY(info.SizeX, info.SizeY, rot);
    if (x + sx - 1 > Track.NumFieldsX - 1 || y + sy - 1 > Track.NumFieldsY - 1)
        return PLACE_OUTSIDE;
    bool checkpoint = false;
    const int n = FIELDNUM(x, y);
    if (!IsFieldPart(Track.Field[n].ObjID)) {
        const uint16_t flags = InfoOfField(n).FieldFlags;
        // On the first field a non-flat hill side is accepted when the tile has a hill
        // replacement.
        if (!(flags & FIELDFLAG_GROUND_FLAT)) {
            if (flags & FIELDFLAG_GROUND_EDGE)
                return PLACE_BAD_GROUND;
            if ((flags & FIELDFLAG_GROUND_SIDE) && info.HillReplacement == "NONE")
                return PLACE_BAD_GROUND;
        }
        if (flags & FIELDFLAG_IS_CHECKPOINT)
            checkpoint = true;
    }
    int more[3];
    int count = 0;
    if (sx == 2)
        more[count++] = n + 1;
    if (sy == 2)
        more[count++] = n + Track.NumFieldsX;
    if (sx == 2 && sy == 2)
        more[count++] = n + Track.NumFieldsX + 1;
    // Secondary covered fields must be flat; part fields are skipped.
    for (int i = 0; i < count; ++i) {
        if (IsFieldPart(Track.Field[more[i]].ObjID))
            continue;
        const uint16_t flags = InfoOfField(more[i]).FieldFlags;
        if (!(flags & FIELDFLAG_GROUND_FLAT))
            return PLACE_BAD_GROUND;
        if (flags & FIELDFLAG_IS_CHECKPOINT)
            checkpoint = true;
    }
    if (checkpoint)
        return (info.FieldFlags & FIELDFLAG_IS_CHECKPOINT) ? PLACE_REPLACES_CHECKPOINT : PLACE_CHECKPOINT_IN_WAY;
    return PLACE_OK;
}
