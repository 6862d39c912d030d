#pragma once
// BK3DWORLD: the one world of a program (global BKWorld). It owns every scene
// object from its construction to its deletion and keeps it in one of three
// groups: dynamic objects (the default), static objects filed into the sectors
// of a fixed spatial tree, and off-world objects (large scenery). Objects are
// found by name through the process-wide name table ObjTable. The world owns
// the P3D model cache, drives the per-step updates and the per-frame render
// pass, and answers segment queries against its polygons.

#include <cstdint>
#include <vector>

#include "ci_hashtable.h"
#include "enginestart.h"
#include "vector.h"

class BK3DOBJECT;
class BK3DPOLYGONOBJECT;
class P3DCacheManager;
struct VERTEXPOOL;
struct BK3DMESH;

constexpr int MAX_DYNAMICS = 512;
constexpr int MAX_OFFWORLDS = 512;
constexpr int MAX_STATICS_PER_SECTOR = 128;
constexpr float MIN_SECTOR_SIZE = 120.0f;
constexpr float SECTOR_SPLIT_SIZE = 240.0f;
constexpr float SECTOR_MIN_Y = -10.0f;
constexpr float SECTOR_MAX_Y = 36.0f;
constexpr float SECTOR_ENLARGE = 0.01f;
constexpr int NUM_DEFORMING_TASKS = 50;
constexpr int OBJTABLE_BUCKETS = 1009;
constexpr int OBJTABLE_ENTRIES = 10;
// Visibility of tile objects is retested every TILE_TEST_STRIDE frames.
constexpr unsigned TILE_TEST_STRIDE = 5;
constexpr float SLOW_FRAME_TIME = 0.2f;
constexpr float FRAME_TIMED_PENDING = 0.02f;

struct SECTOR {
    BK3DVECTOR BoxMin{0, 0, 0};
    BK3DVECTOR BoxMax{0, 0, 0};
    float Radius = 0;
    BK3DVECTOR Centre{0, 0, 0};
    int16_t Parent = -1;
    int8_t SectorDepth = 0;
    int8_t HasChildren = 0;
    int16_t Child[4] = {-1, -1, -1, -1};
    int16_t NumStaticObjects = 0;
    BK3DOBJECT* StaticObject[MAX_STATICS_PER_SECTOR] = {};
};

// One segment query (see worldquery.cpp).
struct LINEQUERY {
    int8_t StopAtFirstHit = 1;
    BK3DVECTOR Start{0, 0, 0}, End{0, 0, 0}, Direction{0, 0, 0};
    BK3DPLANE SegmentPlane;
    BK3DVECTOR BoxMin{0, 0, 0}, BoxMax{0, 0, 0};
    int32_t MeshKind = 4;
    BK3DOBJECT* IgnoreObject = nullptr;
    int8_t Hit = 0;
    BK3DVECTOR HitPoint{0, 0, 0};
    BK3DVECTOR HitNormal{0, 0, 0};
    BK3DMESH* HitMesh = nullptr;
    BK3DOBJECT* HitObject = nullptr;
    int16_t HitPolygon = 0;
};

struct DEFORMINGTASK {
    uint32_t State = 0;
    BK3DVECTOR A{0, 0, 0}, B{0, 0, 0};
    float Value = 0;
};

class BK3DWORLD {
public:
    BK3DWORLD(float sizeX, float sizeZ);
    ~BK3DWORLD();
    BK3DWORLD(const BK3DWORLD&) = delete;
    BK3DWORLD& operator=(const BK3DWORLD&) = delete;

    void CreateSectors(float sizeX, float sizeZ);
    void ClearWorld();
    void AddDynamicObject(BK3DOBJECT* obj);
    void AttachObjectToWorld(BK3DOBJECT* obj);
    void DetachObjectFromWorld(BK3DOBJECT* obj);
    void MakeObjectStatic(BK3DOBJECT* obj);
    void MakeObjectStaticOffWorld(BK3DOBJECT* obj);
    void DeleteObject(const char* name, bool destroy);
    BK3DOBJECT* FindObject(const char* name) const;
    bool ObjectExists(const char* name) const;
    bool IsDynamicObject(const BK3DOBJECT* obj) const;
    void FindObjectSector(const BK3DVECTOR& boundsMin, const BK3DVECTOR& boundsMax, int16_t& sectorIndex,
                          int16_t& leafSectorIndex) const;

    int16_t GetNumDynamicObjects() const { return NumDynamicObjects; }
    BK3DOBJECT* GetDynamicObject(int num) const;
    int16_t GetNumOffWorldObjects() const { return NumOffWorldObjects; }
    BK3DOBJECT* GetOffWorldObject(int num) const;
    int16_t GetNumSectors() const { return NumSectors; }
    SECTOR* GetSector(int sec) const;
    int16_t GetNumStaticObjects(int sec) const;
    BK3DOBJECT* GetStaticObject(int sec, int id) const;
    BK3DVECTOR GetWorldCentre() const { return WorldCentre; }
    float GetWorldRadius() const { return WorldRadius; }
    int8_t GetMaxSectorDepth() const { return MaxSectorDepth; }
    VERTEXPOOL* GetVertexPool(int n) const;

    // Update and render passes (worldpass.cpp).
    void UpdateDynamicObjects();
    void UpdateStaticObjects();
    void UpdateOffWorldObjects();
    void RenderWorld();
    int IsObjectVisible(BK3DOBJECT* obj) const;
    void ResetLodTimers();

    // Segment queries (worldquery.cpp).
    int16_t InitLineQuery(const BK3DVECTOR& start, const BK3DVECTOR& end, int8_t stopAtFirstHit, int32_t meshKind,
                          BK3DOBJECT* ignore, LINEQUERY& q) const;
    void LineQueryObject(BK3DOBJECT* obj, LINEQUERY& q) const;
    void LineQuerySector(int sector, LINEQUERY& q) const;
    void LineQueryDynamics(LINEQUERY& q) const;
    bool TestLineAgainstWorld(const BK3DVECTOR& start, const BK3DVECTOR& end, bool dynamics, int32_t meshKind,
                              BK3DOBJECT* first);
    bool TestLineAgainstWorldIgnoring(const BK3DVECTOR& start, const BK3DVECTOR& end, bool dynamics, int32_t meshKind,
                                      BK3DOBJECT* ignore);
    bool TestLineAgainstObject(BK3DOBJECT* obj, const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind);
    bool TestLineAgainstObjects(int count, BK3DOBJECT* const* objects, const BK3DVECTOR& start, const BK3DVECTOR& end,
                                int32_t meshKind);
    bool FindLineHit(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind, LINEQUERY& q) const;
    bool FindLineHitIgnoring(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind, BK3DOBJECT* ignore,
                             LINEQUERY& q) const;
    bool FindLineHitOnObjects(int count, BK3DOBJECT* const* objects, const BK3DVECTOR& start, const BK3DVECTOR& end,
                              int32_t meshKind, LINEQUERY& q) const;
    bool TestLineAgainstStatics(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind, LINEQUERY& q) const;
    bool TestLineAgainstDynamics(const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind, LINEQUERY& q) const;
    bool FindLineHitOnObject(BK3DOBJECT* obj, const BK3DVECTOR& start, const BK3DVECTOR& end, int32_t meshKind,
                             LINEQUERY& q) const;
    void WriteObjectList() const;

    int16_t NumDynamicObjects = 0;
    BK3DOBJECT* DynamicObject[MAX_DYNAMICS] = {};
    int16_t NumSectors = 0;
    float SizeX = 0, SizeZ = 0;
    BK3DVECTOR WorldCentre{0, 0, 0};
    float WorldRadius = 0;
    SECTOR* Sector = nullptr;
    int8_t MaxSectorDepth = 0;
    int16_t NumOffWorldObjects = 0;
    BK3DOBJECT* OffWorldObject[MAX_OFFWORLDS] = {};
    LINEQUERY Query;
    P3DCacheManager* P3DCache = nullptr;
    // Pool 0: meshes of tile objects; pool 1: vegetation instances.
    VERTEXPOOL* VertexPool[2] = {nullptr, nullptr};
    // The tile objects drawn through the vertex pools.
    std::vector<BK3DPOLYGONOBJECT*> PoolObjects;
    DEFORMINGTASK DeformingTask[NUM_DEFORMING_TASKS];
    int16_t NumDeformingTasks = NUM_DEFORMING_TASKS;
    // The world's own ring queue of 32-bit values, emptied by the constructor.
    EngineQueue Queue;

private:
    int16_t CountSectors(float sizeX, float sizeZ) const;
    // The dynamic slot of an object that is to be made static (a drawn object
    // with polygon data); -1, reported with the text, when it has none.
    int DynamicSlotToMakeStatic(BK3DOBJECT* obj, const char* notContained);
    void BuildSector(int16_t parent, int kind, int16_t& counter);
    void FreeDeformingTasks();
    void NewVertexPools();
    void UpdatePoolTiles(uint8_t recompute);
    std::vector<BK3DPOLYGONOBJECT*> VisibleTiles, InvisibleTiles;
    unsigned TileCounter = 0;
};

extern BK3DWORLD* BKWorld;
// The process-wide object-name table: name to object.
extern CharIntHashTable ObjTable;
// Set when the world is made or cleared; the next render pass draws everything.
extern uint8_t RecomputeVisibility;

// Overlap or touch on all three axes.
bool BoxesOverlap(const BK3DVECTOR& aMin, const BK3DVECTOR& aMax, const BK3DVECTOR& bMin, const BK3DVECTOR& bMax);
// Hook through which collision responses and explosions report an impulse;
// changes nothing in the engine. A host (or a test) may listen through
// ImpulseListener, null unless set.
void NotifyImpulse(BK3DOBJECT* obj, const BK3DVECTOR& point, const BK3DVECTOR& impulse);
extern void (*ImpulseListener)(BK3DOBJECT* obj, const BK3DVECTOR& point, const BK3DVECTOR& impulse);
