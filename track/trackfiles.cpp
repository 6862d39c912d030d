/*
 * Loads, saves and queries track files for TRACKOBJECT, in the tracks folder that each entry point
 * changes into first. LoadTrack and RestoreTrack build a record, lower-case and prune its file
 * tables, and take each tile header from its file or from a guess for a missing file. Only after
 * CheckTrackTiles accepts the grid is the content put into Track and the height map, picture and
 * normals rebuilt. SaveTrack encodes Track, reads the bytes back through the loader's checks,
 * writes the file whole and only then deletes its high-score and shadow files. The other readers
 * decode only the front of the file they need, while WriteTrackHighScores checks the whole file
 * and splices in new lists.
 */
#include "trackfiles.h"

#include "bkfileop.h"
#include "fatalerror.h"
#include "filesave.h"
#include "filename.h"
#include "locengine.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"
#include "tiletext.h"
#include "trackcodec.h"
#include "trackgrid.h"
#include "trackobj.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <unistd.h>

namespace {

constexpr const char* TRACKS_FOLDER = "TRKDATA/TRACKS/";
constexpr const char* TILES_FOLDER = "TRKDATA/TILES/";
constexpr const char* DYNAMICS_FOLDER = "TRKDATA/DYNAMICS/";
constexpr const char* INVALID_TRACK =
    "Invalid track file!\nThe track file seems to be corrupted or is of another program.";
constexpr const char* INFO_NOT_FOUND = "Error while loading track info!\nTrack file could not be found!";
constexpr const char* SCORES_NOT_FOUND = "Error while loading track highscores!\nTrack file could not be found!";

int32_t SystemCalendarTime() { return static_cast<int32_t>(std::time(nullptr)); }

String EditorText(const char* key)
{
    // Without a localization engine, the key itself is the text.
    return BKLocalize ? String(BKLocalize->GetLocalizedString("gametext/editor.txt", key)) : String(key);
}

// The whole track file of the current folder; false after a fatal report.
bool LoadTrackBytes(const String& file, const char* notFound, std::vector<uint8_t>& bytes)
{
    // The name is relative to the current folder, which each caller has set to TRACKS_FOLDER. Each
    // failure is reported through BKERRORSTRING with the caller's message.
    if (!PathExists(file)) {
        BKERRORSTRING(notFound, "file", file);
        return false;
    }
    std::string error;
    // Files larger than MAX_TRACK_FILE_BYTES, the largest size a valid track can have, are not
    // loaded.
    if (!LoadFileBytes(FullFileName(file), MAX_TRACK_FILE_BYTES, bytes, error)) {
        BKERRORSTRING(String(notFound) + "\n" + error, "file", file);
        return false;
    }
    return true;
}

void ReportInvalidTrack(const String& file, const FormatError& e)
{
    BKERRORSTRING(String(INVALID_TRACK) + "\n" + e.Problem() + " at byte " + IntToString(e.Offset()) + ".", "file",
                  file);
}

// The record holds full fixed-size tables, so working copies are made on the heap.
std::unique_ptr<TRACK> NewRecord() { return std::make_unique<TRACK>(); }

// The editing operations store and look up file names in lower case and keep
// only files that something uses. The names of a table are lower-cased, names
// that then are equal become one entry (the first keeps its place), and
// entries without a user go; ids are the references to the table, renumbered.
void TidyFileTable(String names[], int16_t& count, const std::vector<int16_t*>& ids)
{
    // merged[i] is the kept entry that the i-th name became. kept never passes i, so writing
    // names[kept] never overwrites a name not yet read, and each later name is compared with names
    // already lowered.
    std::vector<int16_t> merged(static_cast<size_t>(count));
    int16_t kept = 0;
    for (int i = 0; i < count; ++i) {
        const String name = StringToLower(names[i]);
        int16_t j = 0;
        while (j < kept && names[j] != name)
            ++j;
        if (j == kept)
            names[kept++] = name;
        merged[static_cast<size_t>(i)] = j;
    }
    std::vector<bool> used(static_cast<size_t>(kept));
    // Every id must be an index below the old count; it is first redirected to its merged entry.
    for (int16_t* id : ids)
        used[static_cast<size_t>(*id = merged[static_cast<size_t>(*id)])] = true;
    // place holds each used entry's new index; unused entries are dropped and the rest keep their
    // order. Example: "A.bfl", "b.bfl", "a.bfl" with both ids 2 give merged 0, 1, 0. Only entry 0
    // is used, so the table becomes "a.bfl" and both ids become 0.
    std::vector<int16_t> place(static_cast<size_t>(kept));
    count = 0;
    for (int16_t i = 0; i < kept; ++i)
        if (used[static_cast<size_t>(i)]) {
            names[count] = names[i];
            place[static_cast<size_t>(i)] = count++;
        }
    for (int16_t* id : ids)
        *id = place[static_cast<size_t>(*id)];
}

void TidyFileTables(TRACK& t)
{
    // Part markers carry no table index, so they are left out of the tile ids.
    std::vector<int16_t*> tiles, drops;
    for (int n = 0; n < t.NumFields; ++n)
        if (!IsFieldPart(t.Field[n].ObjID))
            tiles.push_back(&t.Field[n].ObjID);
    TidyFileTable(t.FieldObjectFile, t.NumFieldObjectFiles, tiles);
    for (int i = 0; i < t.NumDropObjects; ++i)
        drops.push_back(&t.DropObject[i].ObjID);
    TidyFileTable(t.DynamicObjectFile, t.NumDynamicObjectFiles, drops);
}

// A file name as the missing list and the log show it.
String ShownFileName(const String& name) { return name.empty() ? String(UNNAMED_FILE) : name; }
// Each entry in the missing list ends with '|', and an empty name appears as UNNAMED_FILE.
String MissingEntry(const String& name) { return ShownFileName(name) + "|"; }

// The whole track file as the loader reads it, before the tile headers are
// known: everything but the picture trailer. Returns the time stamp.
int32_t ReadTrackFile(ByteReader& in, TRACK& out, TRACKOFFSETS& offsets, std::vector<float>& heights)
{
    const int32_t stamp = ReadTrackMagicAndStamp(in);
    // Reading stops before the trailer; only LoadTrack reads that.
    ReadTrackBody(in, out, &offsets);
    heights = ReadTrackHeights(in, out.NumFieldsX, out.NumFieldsY);
    return stamp;
}

// Why the loader would refuse bytes written from track (whose tile headers
// stand for the tile files); empty when it would read them.
std::string UnloadableTrackFile(const TRACK& track, const std::vector<uint8_t>& bytes, const String& fileName)
{
    // Texts are checked first because a zero byte inside one would shift the rest of the read
    // rather than fail where the text is.
    if (const std::string text = UnstorableTrackText(track); !text.empty())
        return text + " is longer than " + std::to_string(TRACK_TEXT_MAX) + " characters or holds a zero byte.";
    auto back = NewRecord();
    try {
        ByteReader in(bytes, fileName);
        TRACKOFFSETS offsets;
        std::vector<float> heights;
        ReadTrackFile(in, *back, offsets, heights);
        // The read-back record takes Track's tile headers by index, since the table is written in
        // that order. CheckTrackTiles then judges the grid against the headers already loaded.
        for (int i = 0; i < back->NumFieldObjectFiles; ++i)
            back->FieldInfo[i] = track.FieldInfo[i];
        CheckTrackTiles(*back, fileName, offsets);
    } catch (const FormatError& e) {
        return e.Problem() + " at byte " + std::to_string(e.Offset()) + ".";
    }
    return "";
}

}  // namespace

// SaveTrack takes its time stamp through this pointer, so it can be pointed at another function.
int32_t (*TrackCalendarTime)() = SystemCalendarTime;

bool IsTrackFileWritable(const String& name)
{
    // A file that does not exist yet counts as writable; an existing one must pass access with
    // W_OK.
    const std::string path = ResolvePath(name);
    if (!PathExists(path))
        return true;
    return access(path.c_str(), W_OK) == 0;
}

int DeleteFilesIgnoringCase(const String& folder, const String& name)
{
    int deleted = 0;
    const std::string dir = ResolvePath(folder);
    // Every entry whose name matches regardless of case is removed, so "Track.HIG" and "track.hig"
    // both go. Only successful removals are counted.
    for (const std::string& entry : ListDirectory(dir))
        if (SameNameIgnoringCase(entry, name) && std::remove((dir + "/" + entry).c_str()) == 0)
            ++deleted;
    return deleted;
}

void TRACKOBJECT::NewTrack(int16_t sizeX, int16_t sizeY, const String& heightSource, float heightFactor,
                           int8_t hillStyle, float bump, uint8_t scenery)
{
    WriteLog("Create new track...\n");
    // A new track needs no associated data and an allocated map. The map is freed here because it
    // is allocated again for the new sizes.
    BKASSERT(DataAssociated == 0);
    BKASSERT(Track.Terrain.TerrainMapData != NULL);
    FreeTerrainMap();

    Track.Name = EditorText("DEFAULTTRACKNAME");
    Track.Comment.clear();
    Track.Author = EditorText("DEFAULTAUTHOR");
    Track.Style = 0;
    Track.Ambience = "day.amb";

    Track.NumFieldObjectFiles = 0;
    Track.NumDynamicObjectFiles = 0;
    Track.NumDropObjects = 0;
    Track.NumCheckpoints = 0;
    // What a track file may hold; the product is taken before it could wrap.
    BKASSERT_TEXT(sizeX > 2, "Track.NumFieldsX > 2");
    BKASSERT_TEXT(sizeY > 2, "Track.NumFieldsY > 2");
    BKASSERT_TEXT(sizeX * sizeY <= MAX_FIELDS, "Track.NumFields <= MAX_FIELDS");
    BKASSERT(scenery < NUM_SCENERIES);
    BKASSERT(bump >= MIN_BUMP && bump <= MAX_BUMP);
    Track.NumFieldsX = sizeX;
    Track.NumFieldsY = sizeY;
    Track.NumFields = static_cast<int16_t>(sizeX * sizeY);

    Track.Terrain.Bump = bump;
    Track.Terrain.Scenery = scenery;
    Track.SpareByte = 255;

    // The map is allocated for the new NumFieldsX and NumFieldsY, so this must come after they are
    // set. Heights, fields and picture then follow in that order.
    AllocateTerrainMap();
    LoadTerrainHeightMap(heightSource, heightFactor);
    ResetTrackFields(hillStyle);
    MakeTrackPicture(0);
}

void TRACKOBJECT::ClearTrack()
{
    WriteLog("Clearing track...\n");
    // The cleared track has 25 x 25 fields, the "DEFAULT" height source with factor 0, hill style
    // 0 (NO_HILLS), bump 0.25 and scenery 0.
    NewTrack(25, 25, "DEFAULT", 0.0f, 0, 0.25f, 0);
}

uint8_t TRACKOBJECT::LoadTrack(const String& file, uint8_t solveErrors, String& missing)
{
    BKASSERT(DataAssociated == 0);
    // Returns 1 when nothing was loaded and 0 on success. missing receives the name of each absent
    // tile or drop-object file.
    BKASSERT(solveErrors == 0 || solveErrors == 1);
    missing.clear();

    // The file is read, checked and compared with the game's files whole
    // before the track changes: a refused load leaves the track as it was,
    // with nothing to restore.
    BKDir->ChangeDir(TRACKS_FOLDER);
    std::vector<uint8_t> bytes;
    if (!LoadTrackBytes(file, "Track not found!", bytes))
        return 1;
    auto loaded = NewRecord();
    TRACKOFFSETS offsets;
    std::vector<float> heights;
    std::vector<uint32_t> picture;
    bool hasPicture = false;
    try {
        ByteReader in(bytes, file);
        ReadTrackFile(in, *loaded, offsets, heights);
        // A trailer that is not "PIC" leaves hasPicture false; a "PIC" whose picture is cut short
        // is refused here.
        hasPicture = ReadTrackTrailer(in, picture);
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
        return 1;
    }

    // The tile headers, made up for missing tiles, decide whether the grid
    // holds together.
    TidyFileTables(*loaded);
    std::vector<bool> present(static_cast<size_t>(loaded->NumFieldObjectFiles));
    for (int16_t i = 0; i < loaded->NumFieldObjectFiles; ++i) {
        present[static_cast<size_t>(i)] = TileDataFileExists(TILES_FOLDER, loaded->FieldObjectFile[i]);
        loaded->FieldInfo[i] = present[static_cast<size_t>(i)] ? ReadFieldInfo(loaded->FieldObjectFile[i])
                                                               : GuessMissingTileInfo(*loaded, i);
    }
    try {
        // The grid is judged only once every header, read or guessed, is in place. offsets lets
        // the refusal point into the file.
        CheckTrackTiles(*loaded, file, offsets);
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
        return 1;
    }
    for (int16_t i = 0; i < loaded->NumFieldObjectFiles; ++i)
        if (!present[static_cast<size_t>(i)])
            missing += MissingEntry(loaded->FieldObjectFile[i]);
    for (int16_t i = 0; i < loaded->NumDynamicObjectFiles; ++i)
        if (!TileDataFileExists(DYNAMICS_FOLDER, loaded->DynamicObjectFile[i]))
            missing += MissingEntry(loaded->DynamicObjectFile[i]);
    // Without solveErrors, a missing file ends the load with Track's content unchanged; only the
    // picture is remade.
    if (!missing.empty() && solveErrors == 0) {
        MakeTrackPicture(0);
        return 1;
    }

    // From here on the load cannot be refused. Track takes the record's content, with its name
    // taken from the file name without its extension.
    FreeTerrainMap();
    Track.Name = RemoveFileExtension(file);
    Track.Author = loaded->Author;
    Track.Comment = loaded->Comment;
    for (int i = 0; i < NUM_HIGHSCORE_LISTS; ++i)
        Track.HighScores[i] = loaded->HighScores[i];
    Track.Style = loaded->Style;
    Track.Ambience = loaded->Ambience;
    Track.NumFieldObjectFiles = loaded->NumFieldObjectFiles;
    for (int i = 0; i < Track.NumFieldObjectFiles; ++i) {
        Track.FieldObjectFile[i] = loaded->FieldObjectFile[i];
        Track.FieldInfo[i] = loaded->FieldInfo[i];
    }
    Track.NumFieldsX = loaded->NumFieldsX;
    Track.NumFieldsY = loaded->NumFieldsY;
    Track.NumFields = loaded->NumFields;
    for (int n = 0; n < Track.NumFields; ++n)
        Track.Field[n] = loaded->Field[n];
    Track.NumDynamicObjectFiles = loaded->NumDynamicObjectFiles;
    for (int i = 0; i < Track.NumDynamicObjectFiles; ++i)
        Track.DynamicObjectFile[i] = loaded->DynamicObjectFile[i];
    Track.NumDropObjects = loaded->NumDropObjects;
    for (int i = 0; i < Track.NumDropObjects; ++i)
        Track.DropObject[i] = loaded->DropObject[i];
    Track.NumCheckpoints = loaded->NumCheckpoints;
    for (int i = 0; i < Track.NumCheckpoints; ++i)
        Track.Checkpoint[i] = loaded->Checkpoint[i];
    Track.SpareByte = loaded->SpareByte;
    Track.Terrain.Bump = loaded->Terrain.Bump;
    Track.Terrain.Scenery = loaded->Terrain.Scenery;
    // The map is allocated after NumFieldsX and NumFieldsY are set. Only the y of each vertex
    // comes from the file.
    AllocateTerrainMap();
    for (size_t i = 0; i < heights.size(); ++i)
        Track.Terrain.TerrainMapData[i].Position.y = heights[i];

    // Default tiles go in only after Track holds the loaded grid, because PutDefaultTilesFor edits
    // Track.
    for (int16_t i = 0; i < loaded->NumFieldObjectFiles; ++i)
        if (!present[static_cast<size_t>(i)])
            PutDefaultTilesFor(loaded->FieldObjectFile[i]);

    // The picture is made first; a stored picture then replaces it in a new buffer of
    // TRACKPICTURE_PIXELS.
    MakeTrackPicture(0);
    if (hasPicture) {
        HasTrackPicture = 1;
        TrackPicture = new uint32_t[TRACKPICTURE_PIXELS];
        std::copy(picture.begin(), picture.end(), TrackPicture);
    }
    // Normals are computed last, once heights and tiles are final.
    CalcTerrainNormals();
    return 0;
}

void TRACKOBJECT::PutDefaultTilesFor(const String& file)
{
    // Each replacement may reorder the table, so the file is found anew.
    for (int y = 0; y < Track.NumFieldsY; ++y)
        for (int x = 0; x < Track.NumFieldsX; ++x) {
            // Fields are visited row by row. The loop stops once the file is no longer in the
            // table.
            const int id = FindFieldObjectFile(file);
            if (id < 0)
                return;
            if (Track.Field[FIELDNUM(x, y)].ObjID == id)
                SetFieldObject(DEFAULT_FIELD_FILE, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0);
        }
}

void TRACKOBJECT::RestoreTrack(const TRACK& copy)
{
    Track.Name = copy.Name;
    Track.Comment = copy.Comment;
    Track.Author = copy.Author;
    Track.SpareByte = copy.SpareByte;
    Track.Style = copy.Style;
    Track.Ambience = copy.Ambience;
    Track.NumFieldsX = copy.NumFieldsX;
    Track.NumFieldsY = copy.NumFieldsY;
    Track.Terrain.Bump = copy.Terrain.Bump;
    Track.Terrain.Scenery = copy.Terrain.Scenery;
    for (int i = 0; i < NUM_HIGHSCORE_LISTS; ++i)
        Track.HighScores[i] = copy.HighScores[i];

    // The map is rebuilt for the copy's grid size, set above, and takes only the copy's heights.
    FreeTerrainMap();
    AllocateTerrainMap();
    for (int i = 0; i < Track.Terrain.MapSizeX * Track.Terrain.MapSizeZ; ++i)
        Track.Terrain.TerrainMapData[i].Position.y = copy.Terrain.TerrainMapData[i].Position.y;
    CopyTrackTables(copy, Track);
    TidyFileTables(Track);

    // The copy's files may have gone since it was taken (or were missing when
    // it was loaded with placeholders). Losing the session's track for that
    // would cost more than the file: a missing tile gives way to the default
    // tile, as in a load with placeholders, and drop objects keep a missing
    // definition file.
    std::vector<String> gone;
    // Missing names are gathered before any replacement because PutDefaultTilesFor can reorder the
    // table these indices run over.
    for (int16_t i = 0; i < Track.NumFieldObjectFiles; ++i) {
        if (TileDataFileExists(TILES_FOLDER, Track.FieldObjectFile[i])) {
            Track.FieldInfo[i] = ReadFieldInfo(Track.FieldObjectFile[i]);
        } else {
            Track.FieldInfo[i] = GuessMissingTileInfo(Track, i);
            gone.push_back(Track.FieldObjectFile[i]);
        }
    }
    for (const String& file : gone) {
        WriteLog("Restoring track: tile file " + ShownFileName(file) +
                 " is missing; its fields get the default tile.\n");
        PutDefaultTilesFor(file);
    }
    // Missing drop-object files are only logged, and their drop objects stay.
    for (int16_t i = 0; i < Track.NumDynamicObjectFiles; ++i)
        if (!TileDataFileExists(DYNAMICS_FOLDER, Track.DynamicObjectFile[i]))
            WriteLog("Restoring track: drop-object file " + ShownFileName(Track.DynamicObjectFile[i]) +
                     " is missing.\n");
    MakeTrackPicture(0);
    CalcTerrainNormals();
}

uint8_t TRACKOBJECT::SaveTrack(uint8_t makePicture)
{
    BKDir->ChangeDir(TRACKS_FOLDER);
    // The file is the lower-cased track name plus ".trk" in the tracks folder.
    const String name = StringToLower(Track.Name);
    const String fileName = name + ".trk";
    if (!IsTrackFileWritable(fileName))
        return TRACK_NOT_WRITTEN;

    const TERRAINVERTEX* map = Track.Terrain.TerrainMapData;
    // While DataAssociated is set, the heights are written from TerrainMapDataNoBumps instead of
    // TerrainMapData.
    if (DataAssociated) {
        BKASSERT(Track.Terrain.TerrainMapDataNoBumps != NULL);
        map = Track.Terrain.TerrainMapDataNoBumps;
    }
    ByteWriter out;
    WriteTrackFile(out, Track, TrackCalendarTime(), map);
    // A file the loader would refuse must not replace the track: the bytes
    // go through the loader's own checks first.
    if (const std::string problem = UnloadableTrackFile(Track, out.Data(), fileName); !problem.empty()) {
        WriteLog("Track " + fileName + " could not be written: " + problem + "\n");
        return TRACK_NOT_WRITTEN;
    }
    WriteLog("Saving track " + fileName + "...\n");
    std::string error;
    // The whole buffer goes in one call. On failure the log holds the error, and no high-score or
    // shadow file is deleted.
    if (!SaveFileWhole(FullFileName(fileName), out.Data(), error)) {
        WriteLog("Track " + fileName + " could not be written: " + error + "\n");
        return TRACK_NOT_WRITTEN;
    }

    // The old high scores and vertex shadows belong to the old content; they go
    // only now that the new track is safely written.
    DeleteFilesIgnoringCase(".", name + ".hig");
    // Shadow files are logged one by one and then deleted, and only when a shadowdata folder
    // exists.
    const String shadowName = name + "_shadow.bin";
    if (IsDirectory("shadowdata")) {
        for (const std::string& entry : ListDirectory(ResolvePath("shadowdata")))
            if (SameNameIgnoringCase(entry, shadowName))
                WriteLog("Deleting existing shadow file shadowdata/" + entry + " to save new track...\n");
        DeleteFilesIgnoringCase("shadowdata", shadowName);
    }
    // The picture is remade last, with makePicture passed through.
    MakeTrackPicture(makePicture);
    return TRACK_WRITTEN;
}

int32_t TRACKOBJECT::ReadTrackTimeStamp(int, const String& file)
{
    // Only the magic and stamp are checked. Any failure returns 0 after a fatal report.
    BKDir->ChangeDir(TRACKS_FOLDER);
    std::vector<uint8_t> bytes;
    if (!LoadTrackBytes(file, SCORES_NOT_FOUND, bytes))
        return 0;
    try {
        ByteReader in(bytes, file);
        return ReadTrackMagicAndStamp(in);
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
        return 0;
    }
}

void TRACKOBJECT::ReadTrackInfo(const String& file, TRACK& out)
{
    BKDir->ChangeDir(TRACKS_FOLDER);
    std::vector<uint8_t> bytes;
    if (!LoadTrackBytes(file, INFO_NOT_FOUND, bytes))
        return;
    // out changes only after the whole body has been read, so a refused file leaves it as it was.
    // Heights, trailer, FieldInfo and the terrain map are neither read nor touched.
    try {
        ByteReader in(bytes, file);
        ReadTrackMagicAndStamp(in);
        auto loaded = NewRecord();
        ReadTrackBody(in, *loaded);
        loaded->Name = RemoveFileExtension(file);
        out.Name = loaded->Name;
        out.Author = loaded->Author;
        out.Comment = loaded->Comment;
        for (int i = 0; i < NUM_HIGHSCORE_LISTS; ++i)
            out.HighScores[i] = loaded->HighScores[i];
        out.Style = loaded->Style;
        out.Ambience = loaded->Ambience;
        out.NumFieldObjectFiles = loaded->NumFieldObjectFiles;
        for (int i = 0; i < loaded->NumFieldObjectFiles; ++i)
            out.FieldObjectFile[i] = loaded->FieldObjectFile[i];
        out.NumFieldsX = loaded->NumFieldsX;
        out.NumFieldsY = loaded->NumFieldsY;
        out.NumFields = loaded->NumFields;
        for (int n = 0; n < loaded->NumFields; ++n)
            out.Field[n] = loaded->Field[n];
        out.NumDynamicObjectFiles = loaded->NumDynamicObjectFiles;
        for (int i = 0; i < loaded->NumDynamicObjectFiles; ++i)
            out.DynamicObjectFile[i] = loaded->DynamicObjectFile[i];
        out.NumDropObjects = loaded->NumDropObjects;
        for (int i = 0; i < loaded->NumDropObjects; ++i)
            out.DropObject[i] = loaded->DropObject[i];
        out.NumCheckpoints = loaded->NumCheckpoints;
        for (int i = 0; i < loaded->NumCheckpoints; ++i)
            out.Checkpoint[i] = loaded->Checkpoint[i];
        out.SpareByte = loaded->SpareByte;
        out.Terrain.Bump = loaded->Terrain.Bump;
        out.Terrain.Scenery = loaded->Terrain.Scenery;
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
    }
}

String TRACKOBJECT::ReadTrackAmbience(const String& file)
{
    BKDir->ChangeDir(TRACKS_FOLDER);
    std::vector<uint8_t> bytes;
    if (!LoadTrackBytes(file, SCORES_NOT_FOUND, bytes))
        return "";
    try {
        ByteReader in(bytes, file);
        ReadTrackMagicAndStamp(in);
        auto loaded = NewRecord();
        // Author, comment, the high-score lists and Style are skipped to reach the ambience; the
        // rest of the file is not read.
        in.CString(TRACK_TEXT_MAX);
        in.CString(TRACK_TEXT_MAX);
        ReadTrackHighScoreLists(in, loaded->HighScores);
        in.I8();
        return in.CString(TRACK_TEXT_MAX);
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
        return "";
    }
}

void TRACKOBJECT::ReadTrackHighScores(const String& file, TRACKHIGHSCORES out[NUM_HIGHSCORE_LISTS])
{
    BKDir->ChangeDir(TRACKS_FOLDER);
    std::vector<uint8_t> bytes;
    if (!LoadTrackBytes(file, SCORES_NOT_FOUND, bytes))
        return;
    try {
        ByteReader in(bytes, file);
        ReadTrackMagicAndStamp(in);
        in.CString(TRACK_TEXT_MAX);
        in.CString(TRACK_TEXT_MAX);
        // The lists are read into a local copy, so out changes only when all of them have been
        // read.
        TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS];
        ReadTrackHighScoreLists(in, lists);
        for (int i = 0; i < NUM_HIGHSCORE_LISTS; ++i)
            out[i] = lists[i];
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
    }
}

uint8_t TRACKOBJECT::WriteTrackHighScores(const String& file, const TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS])
{
    BKDir->ChangeDir(TRACKS_FOLDER);
    std::vector<uint8_t> bytes;
    if (!LoadTrackBytes(file, SCORES_NOT_FOUND, bytes))
        return TRACK_NOT_WRITTEN;
    if (!IsTrackFileWritable(file))
        return TRACK_NOT_WRITTEN;
    // The new names are checked before anything else is read, since an overlong name or one
    // holding a zero byte could not be read back.
    if (const std::string text = UnstorableHighScoreText(lists); !text.empty()) {
        WriteLog("Track " + file + " could not be written: " + text + " is longer than " +
                 std::to_string(TRACK_TEXT_MAX) + " characters or holds a zero byte.\n");
        return TRACK_NOT_WRITTEN;
    }
    ByteWriter out;
    try {
        // The whole file must be a track before anything in it is replaced.
        ByteReader in(bytes, file);
        auto check = NewRecord();
        TRACKOFFSETS offsets;
        std::vector<float> heights;
        // The whole track is read only so that a broken file is refused. The stamp is kept, so
        // ReadTrackTimeStamp returns the same value afterwards.
        const int32_t stamp = ReadTrackFile(in, *check, offsets, heights);
        // Seeking back to the author, at byte 9 after the magic and stamp, finds where the old
        // lists end.
        in.Seek(TRACK_HIGHSCORES_OFFSET);
        const String author = in.CString(TRACK_TEXT_MAX);
        const String comment = in.CString(TRACK_TEXT_MAX);
        TRACKHIGHSCORES old[NUM_HIGHSCORE_LISTS];
        ReadTrackHighScoreLists(in, old);
        out.Bytes(TRACK_MAGIC, TRACK_MAGIC_SIZE);
        out.I32(stamp);
        out.CString(author);
        out.CString(comment);
        WriteTrackHighScoreLists(out, lists);
        // Everything after the old lists, from Style through the trailer, is copied byte for byte.
        out.Bytes(bytes.data() + in.Position(), in.Remaining());
    } catch (const FormatError& e) {
        ReportInvalidTrack(file, e);
        return TRACK_NOT_WRITTEN;
    }
    std::string error;
    // The file is replaced only once the new bytes are complete.
    if (!SaveFileWhole(FullFileName(file), out.Data(), error)) {
        WriteLog("Track " + file + " could not be written: " + error + "\n");
        return TRACK_NOT_WRITTEN;
    }
    return TRACK_WRITTEN;
}
