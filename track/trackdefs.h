#pragma once
// The track record: the exact content of a .trk file. A track is a grid of
// fields, each carrying a tile with rotation, mirror flag and height level,
// plus the tile and drop-object file tables, drop objects, checkpoints, the
// ground height map and the texts.

#include "bkstring.h"
#include "fieldinfo.h"
#include "fieldobject.h"  // the part markers FIELDPART_RIGHTTOP, _LEFTBOTTOM, _RIGHTBOTTOM
#include "vector.h"

#include <cmath>
#include <cstdint>

constexpr int MAX_FIELDS = 2025;  // 45 x 45
constexpr int MIN_FIELDS_A_SIDE = 3;  // fields of a track's narrowest side
constexpr int FIELDSIZE = 20;
constexpr int MAX_TRACKFILES = 256;
constexpr int MAX_USED_TRACKFILES = 255;  // entries of either file table in use at most
constexpr int MAX_DROPOBJECTS = 200;
constexpr int MAX_CHECKPOINTS = 64;
constexpr int NUM_HIGHSCORE_LISTS = 5;
constexpr int NUM_HIGHSCORE_ENTRIES = 4;
constexpr int8_t STYLE_RACINGTRACK = 0;
constexpr int8_t STYLE_OFFROADTRACK = 1;
constexpr int16_t ADD_CP_AT_FIRST_POS = -1;
constexpr int TRACKPICTURE_SIZE = 512;
constexpr int TRACKPICTURE_PIXELS = TRACKPICTURE_SIZE * TRACKPICTURE_SIZE;
constexpr int TRACKPICTURE_BYTES = TRACKPICTURE_PIXELS * 4;
constexpr int MAP_STEPS_PER_FIELD = 4;  // height-map vertices every 5 units
constexpr float MAP_CELL = 5.0f;
constexpr int NUM_SCENERIES = 3;
constexpr float MIN_BUMP = 0.0f, MAX_BUMP = 1.0f;
// Heights of the map and of drop objects lie within this distance of 0: the
// slopes and normals worked out from them stay finite.
constexpr float MAX_TRACK_HEIGHT = 100000.0f;
constexpr const char* DEFAULT_FIELD_FILE = "field.bfl";

// The cell of the given size that coordinate v falls in, counted from 0 and
// kept within 0..last. NaN and coordinates far outside give the nearest end:
// the float is never converted out of the range of int.
inline int ClampedCell(float v, float size, int last)
{
    const float cell = std::floor(v / size);
    if (!(cell > 0))
        return 0;
    if (cell >= static_cast<float>(last))
        return last;
    return static_cast<int>(cell);
}

// Hill styles of a new track.
constexpr int8_t NO_HILLS = 0;
constexpr int8_t LITTLE_HILLS = 1;
constexpr int8_t OCCASIONAL_HILLS = 2;
constexpr int8_t MANY_HILLS = 3;

// Results of SaveTrack and WriteTrackHighScores; the log says why nothing
// was written.
constexpr uint8_t TRACK_NOT_WRITTEN = 0;
constexpr uint8_t TRACK_WRITTEN = 1;

// Placement results of the editing operations.
constexpr uint8_t PLACE_OK = 0;
constexpr uint8_t PLACE_TOO_MANY_DROPOBJECTS = 1;
constexpr uint8_t PLACE_TOO_CLOSE = 2;
constexpr uint8_t PLACE_OUTSIDE = 3;
constexpr uint8_t PLACE_BAD_GROUND = 4;
constexpr uint8_t PLACE_REPLACES_CHECKPOINT = 5;
constexpr uint8_t PLACE_CHECKPOINT_IN_WAY = 6;
constexpr uint8_t PLACE_TOO_MANY_CHECKPOINTS = 7;

struct TRACKFIELD {
    int16_t ObjID = 0;
    uint8_t Rot = 0;
    uint8_t Mirror = 0;
    uint8_t Height = 0;
};

struct HIGHSCOREENTRY {
    int32_t Result = 0;
    String Name;
};

struct TRACKHIGHSCORES {
    HIGHSCOREENTRY Entry[NUM_HIGHSCORE_ENTRIES];
};

struct DYNOBJ_INFO {
    int16_t ObjID = 0;
    BK3DVECTOR Pos{0, 0, 0};
    float Rot = 0;
};

// One vertex of the ground height map.
struct TERRAINVERTEX {
    BK3DVECTOR Position{0, 0, 0};
    BK3DVECTOR Normal{0, 1, 0};
    uint32_t Colour[3] = {0xffffff, 0xffffff, 0xffffff};
};

struct TRACKTERRAIN {
    float Bump = 0;
    uint8_t Scenery = 0;
    int16_t MapSizeX = 0;
    int16_t MapSizeZ = 0;
    float MinHeight = 0, MaxHeight = 0, MaxSlope = 0;
    TERRAINVERTEX* TerrainMapData = nullptr;
    TERRAINVERTEX* TerrainMapDataNoBumps = nullptr;
};

struct TRACK {
    String Name;
    String Author;
    String Comment;
    uint8_t SpareByte = 255;
    int8_t Style = STYLE_RACINGTRACK;
    String Ambience;
    TRACKHIGHSCORES HighScores[NUM_HIGHSCORE_LISTS];
    int16_t NumFields = 0;
    int16_t NumFieldsX = 0;
    int16_t NumFieldsY = 0;
    TRACKFIELD Field[MAX_FIELDS];
    TRACKTERRAIN Terrain;
    int16_t NumFieldObjectFiles = 0;
    String FieldObjectFile[MAX_TRACKFILES];
    FIELDINFO FieldInfo[MAX_TRACKFILES];
    int16_t NumDynamicObjectFiles = 0;
    String DynamicObjectFile[MAX_TRACKFILES];
    int16_t NumDropObjects = 0;
    DYNOBJ_INFO DropObject[MAX_DROPOBJECTS];
    int16_t NumCheckpoints = 0;
    int16_t Checkpoint[MAX_CHECKPOINTS] = {};
};

// Columns and rows a resize adds on each side (negative: removes).
struct TRACKEXTENSION {
    int16_t ExtendLeft = 0;
    int16_t ExtendRight = 0;
    int16_t ExtendTop = 0;
    int16_t ExtendBottom = 0;
};

inline bool IsFieldPart(int16_t objId)
{
    return objId == FIELDPART_RIGHTTOP || objId == FIELDPART_LEFTBOTTOM || objId == FIELDPART_RIGHTBOTTOM;
}
