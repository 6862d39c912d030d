#pragma once
// TRACKOBJECT (global BKTrack): the one track of the engine. It holds the
// track record, the track picture and, while the track is shown in 3D, the
// tile objects, drop objects, offworld terrain and boundary made from it.
// Files: trackobj.cpp (record), trackfiles.cpp (.trk files), trackpicture.cpp,
// trackheight.cpp (height map), hills.cpp, placement.cpp, dropobjects.cpp,
// resize.cpp, association.cpp.

#include "trackdefs.h"

#include <cstdint>
#include <vector>

class BK3DFIELDOBJECT;
class BK3DDYNAMICOBJECT;
class OffworldTerrain;
class TRACKBOUNDARY;

inline int FIELDNUM_OF(int x, int y, int numFieldsX) { return y * numFieldsX + x; }

class TRACKOBJECT {
public:
    TRACKOBJECT();
    ~TRACKOBJECT();
    TRACKOBJECT(const TRACKOBJECT&) = delete;
    TRACKOBJECT& operator=(const TRACKOBJECT&) = delete;

    // Record.
    TRACK* GetTrackData() { return &Track; }
    uint8_t Is3DDataAssociated() const { return DataAssociated; }
    uint8_t AreDynamicsAssociated() const { return DynamicsAssociated; }
    void SetTrackName(const String& name) { Track.Name = name; }
    void SetAuthor(const String& author) { Track.Author = author; }
    void SetComment(const String& comment) { Track.Comment = comment; }
    void SetAmbience(const String& ambience) { Track.Ambience = ambience; }
    void SetStyle(int8_t style);
    uint8_t HasPicture() const { return HasTrackPicture; }
    uint32_t** GetTrackPicture();
    static void CopyTrack(const TRACK& src, TRACK& dst);
    // The fields, drop objects, checkpoints and both file tables of src, with
    // their counts (dst's arrays hold as many entries as src's).
    static void CopyTrackTables(const TRACK& src, TRACK& dst);
    uint8_t CheckCheckpointsForRaceMode(uint8_t mode, int ignored, String& reason) const;
    int FIELDNUM(int x, int y) const { return y * Track.NumFieldsX + x; }

    // Track files (trackfiles.cpp).
    void NewTrack(int16_t sizeX, int16_t sizeY, const String& heightSource, float heightFactor, int8_t hillStyle,
                  float bump, uint8_t scenery);
    void ClearTrack();
    // Table entries nothing uses are dropped; a load refused for missing
    // files leaves the track as it was (without its picture).
    uint8_t LoadTrack(const String& file, uint8_t solveErrors, String& missing);
    // Files of the copy that have gone do not end the program: a missing tile
    // gives way to the default tile, a missing drop-object file stays listed.
    void RestoreTrack(const TRACK& copy);
    // TRACK_WRITTEN, or TRACK_NOT_WRITTEN when nothing was written: the file
    // is write-protected, the loader would refuse what it would hold, or the
    // write failed (the log says which).
    uint8_t SaveTrack(uint8_t makePicture);
    static int32_t ReadTrackTimeStamp(int ignored, const String& file);
    static void ReadTrackInfo(const String& file, TRACK& out);
    static String ReadTrackAmbience(const String& file);
    static void ReadTrackHighScores(const String& file, TRACKHIGHSCORES out[NUM_HIGHSCORE_LISTS]);
    // Results as SaveTrack's.
    static uint8_t WriteTrackHighScores(const String& file, const TRACKHIGHSCORES lists[NUM_HIGHSCORE_LISTS]);

    // Track picture (trackpicture.cpp).
    void MakeTrackPicture(uint8_t make);
    void StoreTrackPicture(const String& tgaName, int ignored);
    static uint8_t ReadTrackPicture(const String& file, uint32_t** picture);

    // Height map (trackheight.cpp).
    void AllocateTerrainMap();
    void LoadTerrainHeightMap(const String& name, float strength);
    void CalcTerrainNormals();
    void ScaleTerrainHeights(float factor);
    static void SmoothHeightField(const float* values, int width, int depth, float* out, const float* kernel,
                                  int radius);
    void LightTerrainMap();
    void ApplyShiftConstraints();
    void FitTerrainToTiles();
    float GetTerrainHeight(const BK3DVECTOR& point) const;
    float GetGroundHeight(const BK3DVECTOR& point) const { return GetTerrainHeight(point); }
    float GetFieldHeight(int x, int y) const;
    void GetTerrainNormal(const BK3DVECTOR& point, BK3DVECTOR& out) const;
    const TERRAINVERTEX& GetNearestTerrainVertex(const BK3DVECTOR& point) const;
    float ProbeSurfaceHeight(const BK3DVECTOR& point, const float* start) const;
    float ProbeFieldSurfaceHeight(const BK3DVECTOR& point) const { return ProbeSurfaceHeight(point, nullptr); }
    void SetBump(float bump);
    void SetScenery(uint8_t scene);
    void ResetTrackFields(int8_t style);

    // Hills and slope tiles (hills.cpp).
    void RaiseHills(int count, int level, int maxsize);
    void AssignSlopeTiles();

    // Tile placement (placement.cpp).
    uint8_t SetFieldObject(const String& file, int16_t x, int16_t y, int8_t rot, int8_t mirror);
    uint8_t SetBigFieldObject(const String& file, int16_t x, int16_t y, int8_t rot, int8_t mirror);
    void SplitBigFieldObject(int16_t x, int16_t y);
    int16_t GetBigFieldObjectID(int16_t x, int16_t y) const;
    int16_t ExchangeFieldObjectFile(const String& newFile, const String& oldFile);
    uint8_t CheckFieldObjectPlace(const FIELDINFO& info, int16_t x, int16_t y, int8_t rot, int ignored) const;

    // Drop objects and checkpoints (dropobjects.cpp).
    uint8_t CheckDropObjectPlace(const String& file, float x, float z, int16_t except) const;
    uint8_t AddDropObject(const String& file, float x, float z, float rot, int16_t* index);
    void MoveDropObject(int16_t id, float x, float z, float rot);
    void RemoveDropObject(int16_t id);
    int16_t AddDropObjectFile(const String& file);
    void ReleaseDropObjectFile(const String& file);
    uint8_t AddCheckpoint(int16_t x, int16_t y, int8_t rot, const String& file, int16_t addAfter);
    void DeleteCheckpoint(int16_t cp);
    void RemoveCheckpoint(int16_t x, int16_t y);
    void MoveCheckpointUp(int16_t cp);
    void MoveCheckpointDown(int16_t cp);

    // Resizing (resize.cpp).
    void ResizeTrack(const TRACKEXTENSION* ext);

    // 3D association (association.cpp).
    void Associate3DData(uint8_t dynobj, uint8_t addTerrain, uint8_t boundaries, const String& ambience);
    void Delete3DData();
    void PlaceDropObjects();
    void PrepareForRestart();
    BK3DFIELDOBJECT* GetFieldObject(int16_t x, int16_t y) const;
    BK3DFIELDOBJECT* GetFieldObjectByNum(int16_t num) const;
    BK3DDYNAMICOBJECT* GetDropObject(int16_t num) const;
    int32_t CalcGeometryChecksum() const;
    OffworldTerrain* GetOffworldTerrain() const { return OffworldTerrainPtr; }
    TRACKBOUNDARY* GetBoundary() const { return BoundaryPtr; }

    TRACK Track;
    uint8_t HasTrackPicture = 0;
    uint32_t* TrackPicture = nullptr;
    uint8_t DataAssociated = 0;
    uint8_t DynamicsAssociated = 0;
    BK3DFIELDOBJECT** FieldObjPtr = nullptr;
    BK3DDYNAMICOBJECT* DropObjPtr[MAX_DROPOBJECTS] = {};
    OffworldTerrain* OffworldTerrainPtr = nullptr;
    TRACKBOUNDARY* BoundaryPtr = nullptr;

private:
    // The main field of the tile covering field number n (steps from a part marker).
    int MainFieldOf(int n) const;
    const FIELDINFO& InfoOfField(int n) const { return Track.FieldInfo[Track.Field[n].ObjID]; }
    int FindFieldObjectFile(const String& file) const;
    // Every field of the tile file gets the default tile (the file then
    // leaves the table).
    void PutDefaultTilesFor(const String& file);
    void FreeTerrainMap();
    // 3D side of the editing operations (association.cpp).
    void ReplaceTileObject(int n, float baseHeight);
    void DeleteTileObject(int n);
    void CreateTileObject(int n, const String& name, float baseHeight);
    void CreateDropObject(int i);
    void DeleteDropObject(int i);
};

extern TRACKOBJECT* BKTrack;

// The track as tiles see it (CurrentTileGrid); set while the track object exists.
void AttachTrackViews();
void DetachTrackViews();

// Progress of the 3D association, 0 to 100; null unless a program sets it.
extern void (*AssociateProgressCallback)(uint8_t progress);
