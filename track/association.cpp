// The 3D side of the track: tile objects, drop objects, terrain and boundary
// made from the record, the vertex shadow file, and the editing operations'
// changes to the objects while the data is associated. The track is also what
// tiles and dynamic objects see of the grid (CurrentTileGrid, DynamicsTrack).

#include "dynobj.h"
#include "engine.h"
#include "fatalerror.h"
#include "fieldobject.h"
#include "logfile.h"
#include "matrix.h"
#include "nativepath.h"
#include "offworld.h"
#include "path.h"
#include "tileplace.h"
#include "tileterrain.h"
#include "trackboundary.h"
#include "tracklocation.h"
#include "trackobj.h"
#include "vertexshadows.h"
#include "world.h"

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

namespace {

constexpr uint16_t DROPOBJECT_FLAGS = 58;
constexpr float DROP_PROBE_BOTTOM = -1000.0f;
// Downward probes hit the main and tracing meshes of static objects.
constexpr int32_t PROBE_MESHES = MESHFLAG_MAIN | MESHFLAG_TRACING;
constexpr int8_t EXPLOSIVE_MATERIAL = 6;
// Subtracted from the field height to give the base height of tiles whose ground is not flagged
// flat.
constexpr int HILL_SIDE_DROP = 5;

// Reports progress as 0..100 through the optional callback; without a callback nothing happens.
void Progress(int value)
{
    if (AssociateProgressCallback)
        AssociateProgressCallback(static_cast<uint8_t>(value));
}

// Default world name of a tile object: field 12 gives "trackfield12".
String TileName(int n) { return "trackfield" + IntToString(n); }

// What tiles and dynamic objects see of the current track.
class TrackViews : public TILEGRID {
public:
    // Every answer reads the current BKTrack at call time, so the views follow whichever track is
    // loaded; fields are indexed through FIELDNUM without a range check.
    int GetNumFieldsX() const override { return BKTrack->Track.NumFieldsX; }
    int GetNumFieldsY() const override { return BKTrack->Track.NumFieldsY; }
    // Reports the ObjID when IsFieldPart accepts it, so a field that is not a part reads as 0.
    int GetFieldPart(int x, int y) const override
    {
        const int16_t id = BKTrack->Track.Field[BKTrack->FIELDNUM(x, y)].ObjID;
        return IsFieldPart(id) ? id : 0;
    }
    BK3DFIELDOBJECT* GetFieldObject(int x, int y) const override
    {
        // Null before association or before FieldObjPtr exists, so callers may ask at any time;
        // TRACKOBJECT::GetFieldObject then returns null outside the grid.
        if (!BKTrack->DataAssociated || !BKTrack->FieldObjPtr)
            return nullptr;
        return BKTrack->GetFieldObject(static_cast<int16_t>(x), static_cast<int16_t>(y));
    }

    // Non-virtual twins used only by DynamicsViewOfTrack, which needs other return types under the
    // same names.
    bool Is3DDataAssociated() const { return BKTrack->DataAssociated != 0; }
    int NumFieldsX() const { return GetNumFieldsX(); }
    int NumFieldsY() const { return GetNumFieldsY(); }
    // Part id 0 and any id not listed come out as Main.
    TrackFieldPart GetFieldPart2(int x, int y) const
    {
        switch (GetFieldPart(x, y)) {
        case FIELDPART_RIGHTTOP: return TrackFieldPart::RightTop;
        case FIELDPART_LEFTBOTTOM: return TrackFieldPart::LeftBottom;
        case FIELDPART_RIGHTBOTTOM: return TrackFieldPart::RightBottom;
        default: return TrackFieldPart::Main;
        }
    }
    BK3DPOLYGONOBJECT* GetFieldObjectOf(int x, int y) const { return GetFieldObject(x, y); }
    // The cast relies on the tile coming from GetFieldObjectOf, which only returns BK3DFIELDOBJECT
    // pointers.
    int GetFieldSizeX(const BK3DPOLYGONOBJECT* tile) const
    {
        return static_cast<const BK3DFIELDOBJECT*>(tile)->GetRotatedSizeX();
    }
    int GetFieldSizeY(const BK3DPOLYGONOBJECT* tile) const
    {
        return static_cast<const BK3DFIELDOBJECT*>(tile)->GetRotatedSizeY();
    }
    float GetFieldHeight(int x, int y) const { return BKTrack->GetFieldHeight(x, y); }
    // Ground queries pass y as 0; only x and z pick the point.
    float GetGroundHeight(float x, float z) const { return BKTrack->GetGroundHeight(BK3DVECTOR(x, 0, z)); }
    void GetGroundNormal(float x, float z, float& nx, float& ny, float& nz) const
    {
        BK3DVECTOR n;
        BKTrack->GetTerrainNormal(BK3DVECTOR(x, 0, z), n);
        nx = n.x, ny = n.y, nz = n.z;
    }
};

// The dynamics' view of the same track (other answers under the same names).
class DynamicsViewOfTrack : public DynamicsTrackView {
public:
    // Holds TrackViews by reference, so the views must outlive it; TheViews is defined just before
    // TheDynamicsView, which gives that order in this file.
    explicit DynamicsViewOfTrack(const TrackViews& v) : views(v) {}
    bool Is3DDataAssociated() const override { return views.Is3DDataAssociated(); }
    int NumFieldsX() const override { return views.NumFieldsX(); }
    int NumFieldsY() const override { return views.NumFieldsY(); }
    TrackFieldPart GetFieldPart(int x, int y) const override { return views.GetFieldPart2(x, y); }
    BK3DPOLYGONOBJECT* GetFieldObject(int x, int y) const override { return views.GetFieldObjectOf(x, y); }
    int GetFieldSizeX(const BK3DPOLYGONOBJECT* tile) const override { return views.GetFieldSizeX(tile); }
    int GetFieldSizeY(const BK3DPOLYGONOBJECT* tile) const override { return views.GetFieldSizeY(tile); }
    float GetFieldHeight(int x, int y) const override { return views.GetFieldHeight(x, y); }
    float GetGroundHeight(float x, float z) const override { return views.GetGroundHeight(x, z); }
    void GetGroundNormal(float x, float z, float& nx, float& ny, float& nz) const override
    {
        views.GetGroundNormal(x, z, nx, ny, nz);
    }

private:
    const TrackViews& views;
};

// Single instances registered by address; the detach code compares against these addresses.
TrackViews TheViews;
DynamicsViewOfTrack TheDynamicsView(TheViews);

// Modification time of a file, 0 when it cannot be read.
int64_t ModificationTime(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_mtime) : 0;
}

}  // namespace

// Sets only the tile grid; Associate3DData sets DynamicsTrack on its own.
void AttachTrackViews() { CurrentTileGrid = &TheViews; }

void DetachTrackViews()
{
    // Each global is cleared only when it still points at this file's view, so a view registered
    // by other code is left alone.
    if (CurrentTileGrid == &TheViews)
        CurrentTileGrid = nullptr;
    if (DynamicsTrack == &TheDynamicsView)
        DynamicsTrack = nullptr;
}

void TRACKOBJECT::CreateTileObject(int n, const String& name, float baseHeight)
{
    // Column and row come from n by NumFieldsX (n = 23 with 10 fields across gives x 3, y 2), and
    // the tile file is picked by the field's ObjID.
    const TRACKFIELD& f = Track.Field[n];
    FieldObjPtr[n] = new BK3DFIELDOBJECT(
        name.c_str(), Track.FieldObjectFile[f.ObjID], static_cast<int16_t>(n % Track.NumFieldsX),
        static_cast<int16_t>(n / Track.NumFieldsX), static_cast<int8_t>(f.Rot), f.Mirror, baseHeight, 0.0f);
}

void TRACKOBJECT::DeleteTileObject(int n)
{
    // Fields without their own object make this a no-op.
    if (!FieldObjPtr[n])
        return;
    // Drop objects must not keep the tile in their track location: it is
    // found again from the grid at their next step.
    for (BK3DDYNAMICOBJECT* obj : DropObjPtr)
        if (obj && obj->GetTrackLocation())
            *obj->GetTrackLocation() = TRACKLOCATION();
    // The world deletes by name; the pointer is then cleared, so a later call returns at the check
    // above.
    BKWorld->DeleteObject(FieldObjPtr[n]->GetObjectName(), true);
    FieldObjPtr[n] = nullptr;
}

void TRACKOBJECT::ReplaceTileObject(int n, float baseHeight)
{
    // The field's object goes under its name and a new one comes under the
    // same name (former part fields get their own field's name).
    const String name = FieldObjPtr[n] ? String(FieldObjPtr[n]->GetObjectName()) : TileName(n);
    DeleteTileObject(n);
    CreateTileObject(n, name, baseHeight);
    // Drop objects are placed again, since their height comes from a downward probe that may now
    // meet the new tile.
    if (DynamicsAssociated)
        PlaceDropObjects();
}

void TRACKOBJECT::CreateDropObject(int i)
{
    const String& file = Track.DynamicObjectFile[Track.DropObject[i].ObjID];
    // The relative file name resolves under the dynamics folder; the current directory stays
    // changed afterwards.
    BKDir->ChangeDir("TRKDATA/DYNAMICS/");
    if (!PathExists(file)) {
        // A load with placeholders keeps drop objects whose file is missing;
        // they have no object in the world.
        WriteLog("Drop object file " + file + " is missing; the drop object is left out.\n");
        DropObjPtr[i] = nullptr;
        return;
    }
    // A name still held by another drop object (after removals) is not reused.
    String name = "dropobject" + IntToString(i);
    // Searches upward for a free name: if "dropobject3" exists for i = 3, "dropobject4" is tried,
    // then "dropobject5", and so on.
    for (int k = i; BKWorld->ObjectExists(name.c_str()); ++k)
        name = "dropobject" + IntToString(k + 1);
    auto* obj = new BK3DDYNAMICOBJECT(name.c_str(), file, 0, "", DROPOBJECT_FLAGS);
    // Physics, gravity and collision are switched on for every drop object made here.
    obj->SetPhysicsState(1);
    obj->SetGravityState(1);
    obj->SetCollisionState(1);
    // Place and turn come from PlaceDropObjects, which every caller runs next.
    DropObjPtr[i] = obj;
}

void TRACKOBJECT::DeleteDropObject(int i)
{
    if (!DropObjPtr[i])
        return;
    BKWorld->DeleteObject(DropObjPtr[i]->GetObjectName(), true);
    DropObjPtr[i] = nullptr;
}

void TRACKOBJECT::Associate3DData(uint8_t dynobj, uint8_t addTerrain, uint8_t boundaries, const String& ambience)
{
    // Association starts only from the fully released state, with each switch 0 or 1; a second
    // call without Delete3DData fails these assertions.
    BKASSERT(BKWorld != NULL);
    BKASSERT(DataAssociated == 0);
    BKASSERT(DynamicsAssociated == 0);
    BKASSERT(FieldObjPtr == NULL);
    BKASSERT(dynobj == 0 || dynobj == 1);
    BKASSERT_TEXT(addTerrain == 0 || addTerrain == 1, "addterrain == 0 || addterrain == 1");
    BKASSERT(boundaries == 0 || boundaries == 1);
    BKASSERT(Track.Terrain.TerrainMapDataNoBumps == NULL);
    // One progress step per field, plus one per drop object when they are made; count is mapped
    // onto 0..60, so with 100 fields and 20 drops field 50 reports 25.
    const int total = Track.NumFields + (dynobj ? Track.NumDropObjects : 0);
    int count = 0;
    WriteLog("Associate track's 3D data...\n");

    // Set before any object is made, so the views report association from here on; GetFieldObject
    // still answers null until FieldObjPtr is allocated.
    DataAssociated = 1;
    DynamicsAssociated = dynobj;
    AttachTrackViews();
    DynamicsTrack = &TheDynamicsView;
    // The () value-initializes the array, so fields that get no object stay null, which every
    // later loop over FieldObjPtr tests for.
    FieldObjPtr = new BK3DFIELDOBJECT*[Track.NumFields]();
    UseBlockMemory(1);
    for (int y = 0; y < Track.NumFieldsY; ++y)
        for (int x = 0; x < Track.NumFieldsX; ++x) {
            const int n = FIELDNUM(x, y);
            const TRACKFIELD& f = Track.Field[n];
            // Only fields that are not parts get an object; part fields are skipped but still
            // count toward progress.
            if (!IsFieldPart(f.ObjID)) {
                const bool flat = Track.FieldInfo[f.ObjID].FieldFlags & FIELDFLAG_GROUND_FLAT;
                // A non-flat field at height 20 gets base height 15.
                CreateTileObject(n, TileName(n), flat ? f.Height : f.Height - static_cast<float>(HILL_SIDE_DROP));
            }
            ++count;
            Progress(count * 60 / total);
        }
    UseBlockMemory(0);

    // Saves the unbumped heights before FitTerrainToTiles changes them; Delete3DData copies them
    // back so the next association starts from the same terrain.
    const int vertices = Track.Terrain.MapSizeX * Track.Terrain.MapSizeZ;
    Track.Terrain.TerrainMapDataNoBumps = new TERRAINVERTEX[vertices];
    std::copy(Track.Terrain.TerrainMapData, Track.Terrain.TerrainMapData + vertices,
              Track.Terrain.TerrainMapDataNoBumps);
    FitTerrainToTiles();

    // Every slot is cleared, so slots beyond NumDropObjects read null when Delete3DData walks all
    // MAX_DROPOBJECTS of them.
    for (BK3DDYNAMICOBJECT*& p : DropObjPtr)
        p = nullptr;
    if (dynobj) {
        UseBlockMemory(1);
        for (int i = 0; i < Track.NumDropObjects; ++i) {
            CreateDropObject(i);
            ++count;
            Progress(count * 60 / total);
        }
        UseBlockMemory(0);
    }

    BKWorld->UpdateStaticObjects();
    CalcTerrainNormals();
    LightTerrainMap();
    // Taken after the tiles are built; it depends only on their mesh and polygon counts, and it is
    // both the key set on each shadow set and the value handed to the loader.
    const int32_t checksum = CalcGeometryChecksum();

    // Vertex shadows: from the shadow file when it belongs to these tiles and
    // is not older than the track file, else tested and written (whole, so the
    // old file stays until the new one is complete).
    BKDir->ChangeDir("TRKDATA/TRACKS/");
    // A folder that cannot be made is logged with its reason; the shadow
    // file's write then reports the failure.
    std::error_code ec;
    std::filesystem::create_directories(ResolvePath("shadowdata"), ec);
    if (ec)
        WriteLog("Couldn't create the folder 'shadowdata': " + ec.message() + "\n");
    const std::string shadowPath = ResolvePath("shadowdata/" + Track.Name + "_shadow.bin");
    const std::string trackPath = ResolvePath(Track.Name + ".trk");
    // Cleared before the load so a skipped or failed load leaves null, which picks the rebuild
    // branch further down.
    CurrentShadowSet = nullptr;
    // The file is loaded only when it and the track file both exist and the track file is not
    // newer; equal times count as current.
    if (PathExists(shadowPath) && PathExists(trackPath) &&
        ModificationTime(trackPath) <= ModificationTime(shadowPath)) {
        auto* set = new VertexShadowSet();
        set->SetKey(static_cast<uint32_t>(checksum));
        if (set->LoadVertexShadows(shadowPath, static_cast<uint32_t>(checksum)))
            CurrentShadowSet = set;
        else
            delete set;
    }
    // Reshading and border blending run while a loaded set, if any, is current; progress goes from
    // 65 to just below 95 (with 10 fields the last step reports 92).
    for (int n = 0; n < Track.NumFields; ++n) {
        if (!FieldObjPtr[n])
            continue;
        FieldObjPtr[n]->ReshadeFieldObject();
        BlendTileBorderWithTerrain(FieldObjPtr[n], Track.Terrain.MapSizeX, Track.Terrain.MapSizeZ,
                                   Track.Terrain.TerrainMapData);
        Progress(65 + n * 30 / Track.NumFields);
    }
    // In reduced render mode nothing is written; otherwise a new set is built and saved when none
    // was loaded, and a loaded set is freed once the reshading is done.
    const bool reduced = BKRender && BKRender->ReducedMode != 0;
    if (reduced) {
        // (The loaded set, if any, stays current.)
    } else if (!CurrentShadowSet) {
        // One flag per vertex: the capacity is the sum of the vertex counts of every tile mesh,
        // filled in field order, then mesh order.
        auto* set = new VertexShadowSet(Track.NumFields, shadowPath);
        int32_t flags = 0;
        for (int n = 0; n < Track.NumFields; ++n)
            if (FieldObjPtr[n])
                for (int m = 0; m < FieldObjPtr[n]->NumMeshes; ++m)
                    flags += FieldObjPtr[n]->Mesh[m].NumVertices;
        set->SetMaxShadowFlags(flags);
        for (int n = 0; n < Track.NumFields; ++n) {
            BK3DFIELDOBJECT* tile = FieldObjPtr[n];
            set->SetNumMeshes(n, tile ? tile->NumMeshes : 0);
            if (!tile)
                continue;
            for (int m = 0; m < tile->NumMeshes; ++m) {
                const BK3DMESH& mesh = tile->Mesh[m];
                for (int v = 0; v < mesh.NumVertices; ++v)
                    set->AddShadowFlag((mesh.Vertex[v].Shade & SHADE_SHADOW_BIT) != 0);
                set->SetNumVertices(n, m, mesh.NumVertices);
            }
        }
        set->SetKey(static_cast<uint32_t>(checksum));
        // The new set is saved and freed at once; CurrentShadowSet stays null after a rebuild.
        set->SaveVertexShadows();
        delete set;
    } else {
        delete CurrentShadowSet;
        CurrentShadowSet = nullptr;
    }

    // Placed only after tiles, terrain and statics are final, because each drop object's height
    // comes from probing them.
    if (DynamicsAssociated)
        PlaceDropObjects();
    if (addTerrain) {
        OffworldTerrainPtr = new OffworldTerrain(Track.NumFieldsX, Track.NumFieldsY, Track.Terrain.Scenery, ambience);
        Progress(95);
    }
    // The boundary spans the whole grid: 8 fields across give a width of 8 * FIELDSIZE.
    if (boundaries)
        BoundaryPtr = new TRACKBOUNDARY("trackboundary", Track.NumFieldsX * static_cast<float>(FIELDSIZE),
                                        Track.NumFieldsY * static_cast<float>(FIELDSIZE));
    Progress(100);
}

void TRACKOBJECT::Delete3DData()
{
    BKASSERT(DataAssociated == 1);
    BKASSERT(Track.Terrain.TerrainMapDataNoBumps != NULL);
    WriteLog("Delete 3D track data...\n");
    // Tile objects go first; each deletion also resets the drop objects' track locations.
    for (int n = 0; n < Track.NumFields; ++n)
        DeleteTileObject(n);
    delete[] FieldObjPtr;
    FieldObjPtr = nullptr;
    // All MAX_DROPOBJECTS slots are walked; empty ones return at DeleteDropObject's null check.
    if (DynamicsAssociated)
        for (int i = 0; i < MAX_DROPOBJECTS; ++i)
            DeleteDropObject(i);
    delete OffworldTerrainPtr;
    OffworldTerrainPtr = nullptr;
    if (BoundaryPtr) {
        BKWorld->DeleteObject(BoundaryPtr->GetObjectName(), true);
        BoundaryPtr = nullptr;
    }
    // Restores the heights saved at association and frees the copy, whose null state the next
    // Associate3DData asserts.
    const int vertices = Track.Terrain.MapSizeX * Track.Terrain.MapSizeZ;
    std::copy(Track.Terrain.TerrainMapDataNoBumps, Track.Terrain.TerrainMapDataNoBumps + vertices,
              Track.Terrain.TerrainMapData);
    delete[] Track.Terrain.TerrainMapDataNoBumps;
    Track.Terrain.TerrainMapDataNoBumps = nullptr;
    DataAssociated = 0;
    DynamicsAssociated = 0;
    // CurrentTileGrid stays attached; only the dynamics view is cleared here.
    if (DynamicsTrack == &TheDynamicsView)
        DynamicsTrack = nullptr;
}

void TRACKOBJECT::PlaceDropObjects()
{
    BKASSERT(DataAssociated == 1);
    BKASSERT(DynamicsAssociated == 1);
    for (int i = 0; i < Track.NumDropObjects; ++i) {
        BK3DDYNAMICOBJECT* obj = DropObjPtr[i];
        if (!obj)
            continue;
        DYNOBJ_INFO& d = Track.DropObject[i];
        // Terrain height at the drop position, plus the probe height of the field below it, gives
        // the top of a downward ray.
        float h = GetTerrainHeight(d.Pos);
        BK3DVECTOR normal;
        GetTerrainNormal(BK3DVECTOR(d.Pos.x, h, d.Pos.z), normal);
        const int fx = ClampedCell(d.Pos.x, FIELDSIZE, Track.NumFieldsX - 1);
        // Rows are taken from -z, so the grid's row axis runs along negative z; MainFieldOf makes
        // a part field use its tile's main field info.
        const int fy = ClampedCell(-d.Pos.z, FIELDSIZE, Track.NumFieldsY - 1);
        h += InfoOfField(MainFieldOf(FIELDNUM(fx, fy))).ProbeHeight;
        LINEQUERY q;
        // The ray meets the main and tracing meshes of statics; without a hit the object goes to
        // DROP_PROBE_BOTTOM, and the result is written back into the track record's drop position.
        d.Pos.y = BKWorld->TestLineAgainstStatics(BK3DVECTOR(d.Pos.x, h, d.Pos.z),
                                                  BK3DVECTOR(d.Pos.x, DROP_PROBE_BOTTOM, d.Pos.z), PROBE_MESHES, q)
                      ? q.HitPoint.y
                      : DROP_PROBE_BOTTOM;
        // Lifted by half the object's height above the hit point.
        d.Pos.y += obj->Height * 0.5f;
        BK3DMATRIX turn, up;
        // The turn from d.Rot is combined with the tilt toward the terrain normal, so the object
        // follows slopes.
        MatrixRotationY(turn, d.Rot);
        MatrixFromDirection(up, normal);
        MatrixMultiply(turn, up);
        obj->SetTransformation(turn);
        obj->SetPositionXYZ(d.Pos.x, d.Pos.y, d.Pos.z);
    }
    // Lighting is updated only after the world has taken in every moved dynamic object.
    BKWorld->UpdateDynamicObjects();
    for (int i = 0; i < Track.NumDropObjects; ++i)
        if (DropObjPtr[i])
            DropObjPtr[i]->UpdateLighting(true);
}

void TRACKOBJECT::PrepareForRestart()
{
    BKASSERT(DataAssociated == 1);
    BKASSERT(Track.Terrain.TerrainMapDataNoBumps != NULL);
    WriteLog("Preparing loaded track data objects for race restart...\n");
    for (int n = 0; n < Track.NumFields; ++n)
        if (FieldObjPtr[n])
            FieldObjPtr[n]->SwitchDamageMeshes();
    if (DynamicsAssociated) {
        PlaceDropObjects();
        // Only exploded objects of the explosive material are reset, after they have been placed
        // again.
        for (int i = 0; i < Track.NumDropObjects; ++i)
            if (DropObjPtr[i] && DropObjPtr[i]->GetMaterial() == EXPLOSIVE_MATERIAL && DropObjPtr[i]->IsExploded())
                DropObjPtr[i]->SetExploded(0);
    }
}

BK3DFIELDOBJECT* TRACKOBJECT::GetFieldObject(int16_t x, int16_t y) const
{
    BKASSERT(DataAssociated == 1);
    // Coordinates outside the grid return null instead of indexing outside FieldObjPtr; fields
    // without their own object also return null.
    if (x < 0 || y < 0 || x >= Track.NumFieldsX || y >= Track.NumFieldsY)
        return nullptr;
    return FieldObjPtr[FIELDNUM(x, y)];
}

BK3DFIELDOBJECT* TRACKOBJECT::GetFieldObjectByNum(int16_t num) const
{
    BKASSERT(DataAssociated == 1);
    BKASSERT(num >= 0 && num < Track.NumFields);
    return FieldObjPtr[num];
}

BK3DDYNAMICOBJECT* TRACKOBJECT::GetDropObject(int16_t num) const
{
    BKASSERT(DataAssociated == 1);
    BKASSERT(DynamicsAssociated == 1);
    BKASSERT(num >= 0 && num < Track.NumDropObjects);
    return DropObjPtr[num];
}

int32_t TRACKOBJECT::CalcGeometryChecksum() const
{
    // Each tile folds in its mesh count, then each mesh's polygon count, times 17 after every add:
    // one tile with 1 mesh of 4 polygons gives (0 + 1) * 17 = 17, then (17 + 4) * 17 = 357.
    // Without tiles the sum is 0.
    uint32_t sum = 0;  // wraps like the 32-bit sum it is
    for (int n = 0; n < Track.NumFields; ++n) {
        const BK3DFIELDOBJECT* tile = FieldObjPtr ? FieldObjPtr[n] : nullptr;
        if (!tile)
            continue;
        sum = (sum + static_cast<uint32_t>(tile->NumMeshes)) * 17u;
        for (int m = 0; m < tile->NumMeshes; ++m)
            sum = (sum + static_cast<uint32_t>(tile->Mesh[m].NumPolys)) * 17u;
    }
    return static_cast<int32_t>(sum);
}

void TRACKOBJECT::ApplyShiftConstraints()
{
    TRACKTERRAIN& t = Track.Terrain;
    // Reads and writes the height of terrain vertex (row r, column c) in place.
    auto H = [&](int r, int c) -> float& { return t.TerrainMapData[r * t.MapSizeX + c].Position.y; };
    for (int y = 0; y < Track.NumFieldsY; ++y)
        for (int x = 0; x < Track.NumFieldsX; ++x) {
            const BK3DFIELDOBJECT* tile = FieldObjPtr[FIELDNUM(x, y)];
            if (!tile)
                continue;
            const int w = tile->GetRotatedSizeX(), d = tile->GetRotatedSizeY();
            const uint8_t h1 = tile->GetShiftConstraintH1(), h2 = tile->GetShiftConstraintH2();
            const uint8_t v1 = tile->GetShiftConstraintV1(), v2 = tile->GetShiftConstraintV2();
            // Walks every terrain vertex under the tile, edges included: a tile w fields wide
            // covers MAP_STEPS_PER_FIELD * w + 1 columns.
            for (int r = MAP_STEPS_PER_FIELD * y; r <= MAP_STEPS_PER_FIELD * (y + d); ++r)
                for (int c = MAP_STEPS_PER_FIELD * x; c <= MAP_STEPS_PER_FIELD * (x + w); ++c) {
                    const int m = c - MAP_STEPS_PER_FIELD * x, k = r - MAP_STEPS_PER_FIELD * y;
                    // Vertices within the first field's span use the v1 and h1 constraints, the
                    // rest use v2 and h2.
                    const bool column = m > MAP_STEPS_PER_FIELD ? v2 : v1;
                    const bool row = k > MAP_STEPS_PER_FIELD ? h2 : h1;
                    // The grid corner at or before the vertex, capped at MapSize - 5 so the corner
                    // 4 steps further stays inside the map; tt and u are the fractions across
                    // those 4 steps, so a vertex 2 steps past the corner gets 0.5.
                    const int cx = std::min(MAP_STEPS_PER_FIELD * (c / MAP_STEPS_PER_FIELD), t.MapSizeX - 5);
                    const int rz = std::min(MAP_STEPS_PER_FIELD * (r / MAP_STEPS_PER_FIELD), t.MapSizeZ - 5);
                    const float tt = (c - cx) * 0.25f, u = (r - rz) * 0.25f;
                    // With both constraints the height is bilinear between the four corners; with
                    // one it is linear along that direction; with neither it stays as it is.
                    if (column && row)
                        H(r, c) = ((1 - tt) * H(rz, cx) + tt * H(rz, cx + 4)) * (1 - u) +
                                  u * ((1 - tt) * H(rz + 4, cx) + tt * H(rz + 4, cx + 4));
                    else if (column)
                        H(r, c) = (1 - tt) * H(r, cx) + tt * H(r, cx + 4);
                    else if (row)
                        H(r, c) = (1 - u) * H(rz, c) + u * H(rz + 4, c);
                }
        }
}

void TRACKOBJECT::FitTerrainToTiles()
{
    BKASSERT(DataAssociated);
    // Constraints are applied to the terrain before each tile is fitted to the hills; the unbumped
    // copy was saved before either change.
    ApplyShiftConstraints();
    for (int n = 0; n < Track.NumFields; ++n)
        if (FieldObjPtr[n])
            FitTileToHills(FieldObjPtr[n], Track.Terrain.MapSizeX, Track.Terrain.MapSizeZ,
                           Track.Terrain.TerrainMapData);
}
