/*
 * Reads and writes the items of a track file in file order. Each refusal is a FormatError that
 * names the byte where the rule-breaking value starts. The readers go through ByteReader and check
 * each count, index and float as it is read, so later checks can rely on earlier ones: a
 * checkpoint field is range-checked before its tile is looked up, and a part marker's base field
 * has already been read. The writers mirror the reading order through ByteWriter and check nothing
 * themselves. The Unstorable functions name the texts that would not survive being read back.
 */
#include "trackcodec.h"

#include "nativepath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Refusals name the byte where the value that breaks the rule starts.
void CheckCount(const ByteReader& in, size_t at, int value, int low, int high, const char* what)
{
    // value is an int, so the product of two int16 grid sides can be checked before it is
    // narrowed. When low is above high (an empty table gives 0 to -1), every value is refused.
    if (value < low || value > high)
        throw FormatError(in.Source(), at,
                          std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + " to " +
                              std::to_string(high));
}

int16_t ReadI16(ByteReader& in, int low, int high, const char* what)
{
    // The position is taken before the read so that the refusal names the value's first byte, not
    // the byte after it.
    const size_t at = in.Position();
    const int16_t value = in.I16();
    CheckCount(in, at, value, low, high, what);
    return value;
}

uint8_t ReadU8(ByteReader& in, int low, int high, const char* what)
{
    const size_t at = in.Position();
    const uint8_t value = in.U8();
    CheckCount(in, at, value, low, high, what);
    return value;
}

// The file's floats are finite and lie in [low, high].
void CheckFloat(const ByteReader& in, size_t at, float value, float low, float high, const std::string& what)
{
    char text[96];
    // Finiteness is tested first because a NaN fails every comparison, so the range test alone
    // would let it through.
    if (!std::isfinite(value))
        std::snprintf(text, sizeof text, " %g is not a finite number", static_cast<double>(value));
    else if (value < low || value > high)
        std::snprintf(text, sizeof text, " %g outside %g to %g", static_cast<double>(value), static_cast<double>(low),
                      static_cast<double>(high));
    else
        return;
    throw FormatError(in.Source(), at, what + text);
}

float ReadFloat(ByteReader& in, float low, float high, const std::string& what)
{
    const size_t at = in.Position();
    const float value = in.F32();
    CheckFloat(in, at, value, low, high, what);
    return value;
}

// The limit passed is TRACK_TEXT_MAX, the same one StorableText checks before anything is written.
String ReadText(ByteReader& in) { return in.CString(TRACK_TEXT_MAX); }

// A file name of a table, which names a file in the table's own folder: a name
// that is absolute or climbs above that folder with ".." is refused.
String ReadFileName(ByteReader& in, const char* what)
{
    // The position is taken before the text so that the refusal names the name's first byte.
    const size_t at = in.Position();
    String name = ReadText(in);
    if (FileNameLeavesFolder(name))
        throw FormatError(in.Source(), at, std::string(what) + " " + name + " outside its folder");
    return name;
}

[[noreturn]] void FailAt(const ByteReader& in, size_t offset, const std::string& problem)
{
    throw FormatError(in.Source(), offset, problem);
}

// The field a part marker belongs to: left of it, above it or diagonally
// above left; -1 when that lies outside the grid.
int BaseFieldOf(const TRACK& t, int n)
{
    // Example: with NumFieldsX 5, field 7 is x 2, y 1. RIGHTTOP's base is 6, LEFTBOTTOM's is 2,
    // and the default (RIGHTBOTTOM in use) gives 1. The base always has a smaller index than n, so
    // it was read earlier.
    const int x = n % t.NumFieldsX, y = n / t.NumFieldsX;
    switch (t.Field[n].ObjID) {
    case FIELDPART_RIGHTTOP: return x > 0 ? n - 1 : -1;
    case FIELDPART_LEFTBOTTOM: return y > 0 ? n - t.NumFieldsX : -1;
    default: return x > 0 && y > 0 ? n - t.NumFieldsX - 1 : -1;
    }
}

// A part marker needs its base field, read before it; the diagonal one also
// the two markers between them.
void CheckPartMarker(const ByteReader& in, const TRACK& t, int n, size_t at)
{
    const int16_t id = t.Field[n].ObjID;
    const int base = BaseFieldOf(t, n);
    // The base must lie in the grid and hold a tile, not another marker.
    bool whole = base >= 0 && !IsFieldPart(t.Field[base].ObjID);
    // For RIGHTBOTTOM, a base inside the grid means x and y are both above 0, so n - 1 and n -
    // NumFieldsX lie in the grid and were read earlier in the loop.
    if (whole && id == FIELDPART_RIGHTBOTTOM)
        whole = t.Field[n - 1].ObjID == FIELDPART_LEFTBOTTOM && t.Field[n - t.NumFieldsX].ObjID == FIELDPART_RIGHTTOP;
    if (!whole)
        FailAt(in, at, "part marker " + std::to_string(id) + " on field " + std::to_string(n) + " without its tile");
}

bool StorableText(const String& s) { return s.size() <= TRACK_TEXT_MAX && s.find('\0') == std::string::npos; }

}  // namespace

bool FileNameLeavesFolder(const String& name)
{
    if (HasDriveLetter(name))
        return true;
    const std::string native = NativeSeparators(name);
    if (!native.empty() && native[0] == '/')
        return true;
    // depth counts the folders entered; "." and empty parts (from "a//b" or a trailing '/') leave
    // it unchanged. Example: "a/../../b" goes to 1, then 0, then -1 and is refused, while
    // "a/./b/.." ends at 1 and is kept.
    int depth = 0;
    size_t start = 0;
    // The <= lets the part after the last '/' be examined. An empty name gives one empty part and
    // returns false.
    while (start <= native.size()) {
        size_t end = native.find('/', start);
        if (end == std::string::npos)
            end = native.size();
        const std::string_view part(native.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0)
                return true;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

int32_t ReadTrackMagicAndStamp(ByteReader& in)
{
    if (in.FixedString(TRACK_MAGIC_SIZE) != TRACK_MAGIC) {
        // Seeking back to byte 0 before failing makes the refusal point at the start of the file.
        in.Seek(0);
        in.Fail("not a track file (no \"BKTRK\")");
    }
    return in.I32();
}

void ReadTrackHighScoreLists(ByteReader& in, TRACKHIGHSCORES out[NUM_HIGHSCORE_LISTS])
{
    // Five lists of four entries are read in list order. Names go through ReadText's length limit,
    // while results are taken as they are.
    for (int l = 0; l < NUM_HIGHSCORE_LISTS; ++l)
        for (HIGHSCOREENTRY& e : out[l].Entry) {
            e.Result = in.I32();
            e.Name = ReadText(in);
        }
}

void ReadTrackBody(ByteReader& in, TRACK& out, TRACKOFFSETS* offsets)
{
    // The offsets are filled locally and handed out only at the end, so a refused read leaves
    // *offsets untouched.
    TRACKOFFSETS at;
    out.Author = ReadText(in);
    out.Comment = ReadText(in);
    ReadTrackHighScoreLists(in, out.HighScores);
    out.Style = in.I8();
    out.Ambience = ReadText(in);

    // The count is bounded by MAX_TRACKFILES, the capacity of FieldObjectFile, before any name is
    // stored.
    const int16_t numFiles = ReadI16(in, 0, MAX_TRACKFILES, "tile file count");
    out.NumFieldObjectFiles = numFiles;
    for (int i = 0; i < numFiles; ++i)
        out.FieldObjectFile[i] = ReadFileName(in, "tile file");

    const size_t sizes = in.Position();
    const int16_t sizeX = ReadI16(in, MIN_FIELDS_A_SIDE, MAX_FIELDS, "field columns");
    const int16_t sizeY = ReadI16(in, MIN_FIELDS_A_SIDE, MAX_FIELDS, "field rows");
    // The product is checked as an int before it is narrowed into NumFields. sizes holds the
    // offset of the column count, so the refusal names the start of the grid size.
    CheckCount(in, sizes, sizeX * sizeY, 9, MAX_FIELDS, "field count");
    out.NumFieldsX = sizeX;
    out.NumFieldsY = sizeY;
    out.NumFields = static_cast<int16_t>(sizeX * sizeY);
    at.Fields = in.Position();
    for (int n = 0; n < out.NumFields; ++n) {
        TRACKFIELD& f = out.Field[n];
        const size_t record = in.Position();
        f.ObjID = in.I16();
        // Part markers are not table indices. A tile index must name a file read above, so with no
        // tile files every field that is not a marker is refused.
        if (IsFieldPart(f.ObjID))
            CheckPartMarker(in, out, n, record);
        else
            CheckCount(in, record, f.ObjID, 0, numFiles - 1, "tile index");
        f.Rot = ReadU8(in, 0, 3, "rotation");
        f.Mirror = in.U8();
        f.Height = in.U8();
    }

    const int16_t numDynFiles = ReadI16(in, 0, MAX_TRACKFILES, "drop-object file count");
    out.NumDynamicObjectFiles = numDynFiles;
    for (int i = 0; i < numDynFiles; ++i)
        out.DynamicObjectFile[i] = ReadFileName(in, "drop-object file");

    const int16_t numDrop = ReadI16(in, 0, MAX_DROPOBJECTS, "drop-object count");
    out.NumDropObjects = numDrop;
    for (int i = 0; i < numDrop; ++i) {
        DYNOBJ_INFO& d = out.DropObject[i];
        // With no drop-object files the range is 0 to -1, so any drop object is refused.
        d.ObjID = ReadI16(in, 0, numDynFiles - 1, "drop-object file index");
        // Drop objects stand on the track (its sides included).
        const std::string what = "drop object " + std::to_string(i);
        // Example: a 25 x 20 grid takes x in 0 to 500 and z in -400 to 0.
        d.Pos.x = ReadFloat(in, 0, static_cast<float>(FIELDSIZE * sizeX), what + " x");
        d.Pos.y = ReadFloat(in, -MAX_TRACK_HEIGHT, MAX_TRACK_HEIGHT, what + " y");
        d.Pos.z = ReadFloat(in, static_cast<float>(-FIELDSIZE * sizeY), 0, what + " z");
        // Infinite bounds leave only the finiteness test for the turn.
        d.Rot = ReadFloat(in, -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                          what + " turn");
    }

    const int16_t numCp = ReadI16(in, 0, MAX_CHECKPOINTS, "checkpoint count");
    out.NumCheckpoints = numCp;
    at.Checkpoints = in.Position();
    for (int i = 0; i < numCp; ++i) {
        const size_t entry = in.Position();
        // The field number is range-checked first, so Field[n] below is within the grid.
        const int16_t n = ReadI16(in, 0, out.NumFields - 1, "checkpoint field");
        out.Checkpoint[i] = n;
        if (IsFieldPart(out.Field[n].ObjID))
            FailAt(in, entry, "checkpoint on part marker field " + std::to_string(n));
        // There are at most MAX_CHECKPOINTS entries, and each is compared with those before it.
        for (int k = 0; k < i; ++k)
            if (out.Checkpoint[k] == n)
                FailAt(in, entry, "checkpoint field " + std::to_string(n) + " listed twice");
    }

    out.SpareByte = in.U8();
    out.Terrain.Bump = ReadFloat(in, MIN_BUMP, MAX_BUMP, "bump");
    out.Terrain.Scenery = ReadU8(in, 0, NUM_SCENERIES - 1, "scenery");
    if (offsets)
        *offsets = at;
}

std::vector<float> ReadTrackHeights(ByteReader& in, int numFieldsX, int numFieldsY)
{
    // Example: 25 x 20 fields give 101 x 81 = 8181 heights.
    const size_t count = static_cast<size_t>(MAP_STEPS_PER_FIELD * numFieldsX + 1) *
                         static_cast<size_t>(MAP_STEPS_PER_FIELD * numFieldsY + 1);
    // Comparing Remaining() / 4 avoids multiplying count, and the vector is sized only once the
    // bytes are known to be there.
    if (in.Remaining() / 4 < count)
        in.Fail("the heights end early");
    std::vector<float> heights(count);
    for (size_t i = 0; i < count; ++i)
        heights[i] = ReadFloat(in, -MAX_TRACK_HEIGHT, MAX_TRACK_HEIGHT, "height of vertex " + std::to_string(i));
    return heights;
}

bool ReadTrackTrailer(ByteReader& in, std::vector<uint32_t>& picture)
{
    if (in.Remaining() < TRACK_TRAILER_SIZE)
        return false;
    uint8_t mark[TRACK_TRAILER_SIZE];
    in.Bytes(mark, TRACK_TRAILER_SIZE);
    // Any other mark, such as "END", means no picture; the three bytes are consumed either way.
    if (std::memcmp(mark, "PIC", TRACK_TRAILER_SIZE) != 0)
        return false;
    // The picture is 512 x 512 pixels of four bytes each, read as uint32 values.
    if (in.Remaining() < static_cast<size_t>(TRACKPICTURE_BYTES))
        in.Fail("the track picture ends early");
    picture.resize(TRACKPICTURE_PIXELS);
    for (uint32_t& p : picture)
        p = in.U32();
    return true;
}

bool ReadEmbeddedPicture(const std::vector<uint8_t>& bytes, uint32_t* out)
{
    // The file must hold at least the magic, the trailer and the picture. The body is not parsed:
    // the picture is taken as the last TRACKPICTURE_BYTES of the file, with "PIC" directly before
    // them.
    const size_t need = TRACK_MAGIC_SIZE + TRACK_TRAILER_SIZE + TRACKPICTURE_BYTES;
    if (bytes.size() < need || std::memcmp(bytes.data(), TRACK_MAGIC, TRACK_MAGIC_SIZE) != 0)
        return false;
    const size_t start = bytes.size() - TRACKPICTURE_BYTES;
    if (std::memcmp(bytes.data() + start - TRACK_TRAILER_SIZE, "PIC", TRACK_TRAILER_SIZE) != 0)
        return false;
    ByteReader in(bytes.data() + start, TRACKPICTURE_BYTES);
    for (int i = 0; i < TRACKPICTURE_PIXELS; ++i)
        out[i] = in.U32();
    return true;
}

std::string UnstorableHighScoreText(const TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS])
{
    // Lists are checked in order and entries in order; the first unstorable name is returned as
    // its array path.
    for (int l = 0; l < NUM_HIGHSCORE_LISTS; ++l)
        for (int e = 0; e < NUM_HIGHSCORE_ENTRIES; ++e)
            if (!StorableText(lists[l].Entry[e].Name))
                return "HighScores[" + std::to_string(l) + "].Entry[" + std::to_string(e) + "].Name";
    return "";
}

std::string UnstorableTrackText(const TRACK& t)
{
    // Texts are checked in the order the writer stores them, so the one named is the first the
    // reader would reach.
    if (!StorableText(t.Author))
        return "Author";
    if (!StorableText(t.Comment))
        return "Comment";
    if (std::string scores = UnstorableHighScoreText(t.HighScores); !scores.empty())
        return scores;
    if (!StorableText(t.Ambience))
        return "Ambience";
    for (int i = 0; i < t.NumFieldObjectFiles; ++i)
        if (!StorableText(t.FieldObjectFile[i]))
            return "FieldObjectFile[" + std::to_string(i) + "]";
    for (int i = 0; i < t.NumDynamicObjectFiles; ++i)
        if (!StorableText(t.DynamicObjectFile[i]))
            return "DynamicObjectFile[" + std::to_string(i) + "]";
    return "";
}

void WriteTrackHighScoreLists(ByteWriter& out, const TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS])
{
    for (int l = 0; l < NUM_HIGHSCORE_LISTS; ++l)
        for (const HIGHSCOREENTRY& e : lists[l].Entry) {
            out.I32(e.Result);
            out.CString(e.Name);
        }
}

// Items are written in the order ReadTrackBody reads them, followed by MapSizeX * MapSizeZ
// heights, which the reader expects to be (4 NumFieldsX + 1) x (4 NumFieldsY + 1). No trailer is
// written. Nothing is checked here, so the caller must check the bytes, as SaveTrack does by
// reading them back.
void WriteTrackFile(ByteWriter& out, const TRACK& track, int32_t timeStamp, const TERRAINVERTEX* map)
{
    out.Bytes(TRACK_MAGIC, TRACK_MAGIC_SIZE);
    out.I32(timeStamp);
    out.CString(track.Author);
    out.CString(track.Comment);
    WriteTrackHighScoreLists(out, track.HighScores);
    out.I8(track.Style);
    out.CString(track.Ambience);
    out.I16(track.NumFieldObjectFiles);
    for (int i = 0; i < track.NumFieldObjectFiles; ++i)
        out.CString(track.FieldObjectFile[i]);
    out.I16(track.NumFieldsX);
    out.I16(track.NumFieldsY);
    // NumFieldsX * NumFieldsY records are written, the count the reader stores as NumFields.
    for (int n = 0; n < track.NumFieldsX * track.NumFieldsY; ++n) {
        const TRACKFIELD& f = track.Field[n];
        out.I16(f.ObjID);
        out.U8(f.Rot);
        out.U8(f.Mirror);
        out.U8(f.Height);
    }
    out.I16(track.NumDynamicObjectFiles);
    for (int i = 0; i < track.NumDynamicObjectFiles; ++i)
        out.CString(track.DynamicObjectFile[i]);
    out.I16(track.NumDropObjects);
    for (int i = 0; i < track.NumDropObjects; ++i) {
        const DYNOBJ_INFO& d = track.DropObject[i];
        out.I16(d.ObjID);
        out.F32(d.Pos.x);
        out.F32(d.Pos.y);
        out.F32(d.Pos.z);
        out.F32(d.Rot);
    }
    out.I16(track.NumCheckpoints);
    for (int i = 0; i < track.NumCheckpoints; ++i)
        out.I16(track.Checkpoint[i]);
    out.U8(track.SpareByte);
    out.F32(track.Terrain.Bump);
    out.U8(track.Terrain.Scenery);
    const int vertices = track.Terrain.MapSizeX * track.Terrain.MapSizeZ;
    for (int i = 0; i < vertices; ++i)
        out.F32(map[i].Position.y);
}
