/*
 * Guesses a header for a tile whose file is missing, from where its fields, part markers and
 * checkpoints lie, and checks a loaded grid against the tile headers. A broken rule throws a
 * FormatError carrying the byte offset of the offending field record or checkpoint entry.
 * CheckTrackTiles reads sizes and flags through t.FieldInfo for every id on the grid, so each used
 * id needs a header first, guessed ones included.
 */
#include "trackgrid.h"

#include "tileplace.h"

namespace {

// A field record takes 5 bytes, so record n starts at at.Fields + 5 * n; field 10 reports offset
// at.Fields + 50.
constexpr size_t FIELD_RECORD_BYTES = 5;
// Checkpoint entries take 2 bytes, so entry c is reported at at.Checkpoints + 2 * c.
constexpr size_t CHECKPOINT_ENTRY_BYTES = 2;

[[noreturn]] void Fail(const std::string& source, size_t offset, const std::string& problem)
{
    throw FormatError(source, offset, problem);
}

}  // namespace

FIELDINFO GuessMissingTileInfo(const TRACK& t, int16_t id)
{
    FIELDINFO info;
    info.FieldFile = t.FieldObjectFile[id];
    info.SizeX = 1;
    info.SizeY = 1;
    info.FieldFlags = 0;
    // The tile counts as a checkpoint tile if any checkpoint field holds its id.
    for (int c = 0; c < t.NumCheckpoints; ++c)
        if (t.Field[t.Checkpoint[c]].ObjID == id)
            info.FieldFlags |= FIELDFLAG_IS_CHECKPOINT;
    for (int y = 0; y < t.NumFieldsY; ++y)
        for (int x = 0; x < t.NumFieldsX; ++x) {
            const int n = y * t.NumFieldsX + x;
            if (t.Field[n].ObjID != id)
                continue;
            // An even marker rotation keeps the tile's axes, so a marker to the right means SizeX;
            // an odd one swaps them, so it means SizeY. The x bound keeps n + 1 from wrapping to
            // the next row's first field.
            if (x < t.NumFieldsX - 1 && t.Field[n + 1].ObjID == FIELDPART_RIGHTTOP)
                (t.Field[n + 1].Rot % 2 == 0 ? info.SizeX : info.SizeY) = 2;
            if (y < t.NumFieldsY - 1 && t.Field[n + t.NumFieldsX].ObjID == FIELDPART_LEFTBOTTOM)
                (t.Field[n + t.NumFieldsX].Rot % 2 == 0 ? info.SizeY : info.SizeX) = 2;
        }
    return info;
}

void CheckTrackTiles(const TRACK& t, const std::string& source, const TRACKOFFSETS& at)
{
    const int X = t.NumFieldsX;
    // wide and deep give the tile's extent on field n along grid x and y after rotation.
    auto wide = [&](int n) {
        const FIELDINFO& i = t.FieldInfo[t.Field[n].ObjID];
        return RotatedSizeX(i.SizeX, i.SizeY, t.Field[n].Rot) == 2;
    };
    auto deep = [&](int n) {
        const FIELDINFO& i = t.FieldInfo[t.Field[n].ObjID];
        return RotatedSizeY(i.SizeX, i.SizeY, t.Field[n].Rot) == 2;
    };
    for (int n = 0; n < t.NumFields; ++n) {
        const int x = n % X, y = n / X;
        const size_t record = at.Fields + FIELD_RECORD_BYTES * static_cast<size_t>(n);
        const int16_t id = t.Field[n].ObjID;
        // The reader made sure that a part marker's base field holds a tile.
        bool fits = true;
        // A marker fits only when the tile on its base field reaches it: the field to the left
        // must be wide, the field above deep, the diagonal one both.
        if (id == FIELDPART_RIGHTTOP)
            fits = wide(n - 1);
        else if (id == FIELDPART_LEFTBOTTOM)
            fits = deep(n - X);
        else if (id == FIELDPART_RIGHTBOTTOM)
            fits = wide(n - X - 1) && deep(n - X - 1);
        if (!fits)
            Fail(source, record, "part marker " + std::to_string(id) + " on field " + std::to_string(n) +
                                     " beside a tile that does not reach it");
        // Markers have no extent of their own, so once they fit they are skipped.
        if (IsFieldPart(id))
            continue;
        const bool w = wide(n), d = deep(n);
        // A wide tile needs a right-top marker inside its row, a deep one a left-bottom marker
        // below it, one that is both a right-bottom marker diagonally. By short-circuiting, n + X
        // + 1 is read only when w and d hold and the first two clauses passed, so x + 1 < X and y
        // + 1 < NumFieldsY are already known.
        const bool marked = (!w || (x + 1 < X && t.Field[n + 1].ObjID == FIELDPART_RIGHTTOP)) &&
                            (!d || (y + 1 < t.NumFieldsY && t.Field[n + X].ObjID == FIELDPART_LEFTBOTTOM)) &&
                            (!w || !d || t.Field[n + X + 1].ObjID == FIELDPART_RIGHTBOTTOM);
        if (!marked)
            Fail(source, record, "tile " + t.FieldObjectFile[id] + " on field " + std::to_string(n) +
                                     " without the part markers of its size");
    }
    for (int c = 0; c < t.NumCheckpoints; ++c) {
        const int n = t.Checkpoint[c];
        if (!(t.FieldInfo[t.Field[n].ObjID].FieldFlags & FIELDFLAG_IS_CHECKPOINT))
            Fail(source, at.Checkpoints + CHECKPOINT_ENTRY_BYTES * static_cast<size_t>(c),
                 "checkpoint on field " + std::to_string(n) + " whose tile " +
                     t.FieldObjectFile[t.Field[n].ObjID] + " is no checkpoint tile");
    }
}
