/*
 * Keeps the engine's single track object and the basic handling of its record. The constructor
 * registers the object in BKTrack, attaches the track views and builds a default 8 by 8 track. The
 * destructor undoes this in reverse: it releases the 3D data, the views, the picture and finally
 * the height map. CopyTrack and CopyTrackTables copy one TRACK record into another, giving the
 * destination its own terrain map array. The checkpoint check reports why a track is unfit through
 * localized editor texts.
 */
#include "trackobj.h"

#include "fatalerror.h"
#include "locengine.h"
#include "logfile.h"

// Set by the constructor and cleared by the destructor; the assertions in both allow only one
// track object at a time.
TRACKOBJECT* BKTrack = nullptr;
void (*AssociateProgressCallback)(uint8_t progress) = nullptr;

namespace {

constexpr int PLACEHOLDER_MAP_VERTICES = 4;
constexpr const char* EDITOR_TEXTS = "gametext/editor.txt";

// Appends the localized text for key when a localization engine exists, otherwise the key itself.
void AppendEditorText(String& reason, const char* key)
{
    reason += BKLocalize ? String(BKLocalize->GetLocalizedString(EDITOR_TEXTS, key)) : String(key);
}

}  // namespace

TRACKOBJECT::TRACKOBJECT()
{
    WriteLog("Create track object...\n");
    BKASSERT(BKTrack == NULL);
    BKTrack = this;
    AttachTrackViews();
    // NewTrack frees the map it replaces.
    Track.Terrain.TerrainMapData = new TERRAINVERTEX[PLACEHOLDER_MAP_VERTICES];
    NewTrack(8, 8, "DEFAULT", 0.0f, 0, 0.0f, 0);
}

TRACKOBJECT::~TRACKOBJECT()
{
    WriteLog("Delete track object...\n");
    BKASSERT(BKTrack != NULL);
    // The 3D data is released while BKTrack still points at this object and the views are still
    // attached.
    if (DataAssociated == 1)
        Delete3DData();
    DetachTrackViews();
    BKTrack = nullptr;
    if (HasTrackPicture == 1) {
        delete[] TrackPicture;
        TrackPicture = nullptr;
        HasTrackPicture = 0;
    }
    // Only TerrainMapData is freed here, so the map without bumps must already be gone.
    BKASSERT(Track.Terrain.TerrainMapDataNoBumps == NULL);
    FreeTerrainMap();
}

void TRACKOBJECT::FreeTerrainMap()
{
    delete[] Track.Terrain.TerrainMapData;
    Track.Terrain.TerrainMapData = nullptr;
}

void TRACKOBJECT::SetStyle(int8_t style)
{
    BKASSERT(style >= STYLE_RACINGTRACK && style <= STYLE_OFFROADTRACK);
    Track.Style = style;
}

uint32_t** TRACKOBJECT::GetTrackPicture()
{
    BKASSERT(HasTrackPicture == 1);
    return &TrackPicture;
}

// Copies deeply: the terrain struct is copied whole, then its map pointer is replaced by a new
// array that dst owns. For example, a 65 by 65 map gives 4225 vertices.
void TRACKOBJECT::CopyTrack(const TRACK& src, TRACK& dst)
{
    dst.Name = src.Name;
    dst.Author = src.Author;
    dst.Comment = src.Comment;
    dst.SpareByte = src.SpareByte;
    dst.Style = src.Style;
    dst.Ambience = src.Ambience;
    for (int i = 0; i < NUM_HIGHSCORE_LISTS; ++i)
        dst.HighScores[i] = src.HighScores[i];
    dst.NumFieldsX = src.NumFieldsX;
    dst.NumFieldsY = src.NumFieldsY;

    dst.Terrain = src.Terrain;
    const int vertices = src.Terrain.MapSizeX * src.Terrain.MapSizeZ;
    dst.Terrain.TerrainMapData = new TERRAINVERTEX[vertices];
    for (int i = 0; i < vertices; ++i)
        dst.Terrain.TerrainMapData[i] = src.Terrain.TerrainMapData[i];

    CopyTrackTables(src, dst);
}

// The counts are copied first, then only that many entries of each array, so dst entries beyond
// the counts keep their old values.
void TRACKOBJECT::CopyTrackTables(const TRACK& src, TRACK& dst)
{
    dst.NumFields = src.NumFields;
    dst.NumDropObjects = src.NumDropObjects;
    dst.NumCheckpoints = src.NumCheckpoints;
    dst.NumFieldObjectFiles = src.NumFieldObjectFiles;
    dst.NumDynamicObjectFiles = src.NumDynamicObjectFiles;
    for (int i = 0; i < src.NumFieldObjectFiles; ++i)
        dst.FieldObjectFile[i] = src.FieldObjectFile[i];
    for (int i = 0; i < src.NumDynamicObjectFiles; ++i)
        dst.DynamicObjectFile[i] = src.DynamicObjectFile[i];
    for (int i = 0; i < src.NumFields; ++i)
        dst.Field[i] = src.Field[i];
    for (int i = 0; i < src.NumDropObjects; ++i)
        dst.DropObject[i] = src.DropObject[i];
    for (int i = 0; i < src.NumCheckpoints; ++i)
        dst.Checkpoint[i] = src.Checkpoint[i];
}

// Returns 1 when the track fits the mode, otherwise 0 with reason set. No checkpoints fails for
// every mode. Modes 2, 3 and 5 need at least two, and any other mode accepts one.
uint8_t TRACKOBJECT::CheckCheckpointsForRaceMode(uint8_t mode, int, String& reason) const
{
    constexpr uint8_t SPEEDBOMBMODE = 2, RACINGMODE = 3, CTFMODE = 5;
    // Cleared first, so reason holds only this call's text.
    reason.clear();
    if (Track.NumCheckpoints == 0) {
        AppendEditorText(reason, "LACKINGCHECKPOINT");
        return 0;
    }
    if (mode == RACINGMODE && Track.NumCheckpoints < 2) {
        AppendEditorText(reason, "LACKING2CPSRACEMODE");
        return 0;
    }
    if (mode == CTFMODE && Track.NumCheckpoints < 2) {
        AppendEditorText(reason, "LACKING2CPSCTF");
        return 0;
    }
    if (mode == SPEEDBOMBMODE && Track.NumCheckpoints < 2) {
        AppendEditorText(reason, "LACKING2CPSSPEED");
        return 0;
    }
    return 1;
}

// Field numbers run y times NumFieldsX plus x. With NumFieldsX 10, field 23 marked RIGHTBOTTOM
// gives 23 - 10 - 1 = 12, one row up and one column left.
int TRACKOBJECT::MainFieldOf(int n) const
{
    switch (Track.Field[n].ObjID) {
    case FIELDPART_RIGHTTOP: return n - 1;
    case FIELDPART_LEFTBOTTOM: return n - Track.NumFieldsX;
    case FIELDPART_RIGHTBOTTOM: return n - Track.NumFieldsX - 1;
    default: return n;
    }
}

// Linear search that returns the first matching index, or -1 when the file is not listed.
int TRACKOBJECT::FindFieldObjectFile(const String& file) const
{
    for (int i = 0; i < Track.NumFieldObjectFiles; ++i)
        if (Track.FieldObjectFile[i] == file)
            return i;
    return -1;
}
