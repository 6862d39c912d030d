/*
 * Builds the world's sector tree and keeps the books for every object it holds. The constructor
 * resets deforming tasks, the queue and the two vertex pools. It then sizes and fills the sector
 * array through CountSectors and the recursive BuildSector, which apply the same split rule. Each
 * object sits in the dynamic array, in one sector's static list, or in the off-world array, and
 * its name is also entered in ObjTable. AddDynamicObject files new objects, MakeObjectStatic and
 * MakeObjectStaticOffWorld move them out of the dynamic array, and DeleteObject searches all three
 * groups. ClearWorld empties everything, and the destructor follows it by freeing the cache, the
 * pools and the sectors.
 */
#include "world.h"

#include <cmath>
#include <cstring>

#include "enginechecks.h"
#include "helper.h"
#include "logfile.h"
#include "object.h"
#include "p3dcache.h"
#include "partobj.h"
#include "vertexpool.h"

// The program's single world pointer; it starts null.
BK3DWORLD* BKWorld = nullptr;
CharIntHashTable ObjTable(OBJTABLE_BUCKETS, OBJTABLE_ENTRIES);
// Starts at 1, so the first render pass draws and collects everything; RenderWorld sets it back to
// 0 at its end.
uint8_t RecomputeVisibility = 1;

namespace {
// Both log helpers drop their input silently while no log is open.
void Log(const String& text)
{
    if (BKLog)
        BKLog->WriteToLog(text);
}
void LogNumber(double value)
{
    if (BKLog)
        BKLog->WriteNumberToLog(value);
}
// The stored hash is compared first, so most mismatches skip the string compare; a null slot never
// matches.
bool SameName(const BK3DOBJECT* obj, uint32_t hash, const char* name)
{
    return obj && obj->NameHash == hash && std::strcmp(obj->ObjectName, name) == 0;
}
}  // namespace

// Task state, the queue and the pools are reset before CreateSectors, which only proceeds while
// Sector is still null (its member default); the P3D cache is made last.
BK3DWORLD::BK3DWORLD(float sizeX, float sizeZ)
{
    FreeDeformingTasks();
    Queue.ResetQueue();
    NewVertexPools();
    RecomputeVisibility = 1;
    Log("Create empty world... ");
    CreateSectors(sizeX, sizeZ);
    LogNumber(NumSectors);
    Log(" sectors with ");
    LogNumber(MAX_STATICS_PER_SECTOR);
    Log(" StaticObject pointers per sectors prepared\n");
    LogNumber(MAX_DYNAMICS);
    Log(" DynamicObject pointers prepared\n");
    LogNumber(MAX_OFFWORLDS);
    Log(" OffWorldObject pointers prepared\n");
    P3DCache = new P3DCacheManager();
    Log("World initialised\n\n");
}

// ClearWorld runs first because it walks the sectors and hands clusters back to the pools. Only
// afterwards are the cache, the pools that ClearWorld just recreated, and the sector array freed.
BK3DWORLD::~BK3DWORLD()
{
    Log("\nWorld is deleted...\n");
    ClearWorld();
    delete P3DCache;
    P3DCache = nullptr;
    for (VERTEXPOOL*& p : VertexPool) {
        delete p;
        p = nullptr;
    }
    NumSectors = 0;
    delete[] Sector;
    Sector = nullptr;
    BlockMemReset();
}

// Replaces both pools; on the first call the slots are null, so the delete does nothing.
void BK3DWORLD::NewVertexPools()
{
    for (VERTEXPOOL*& p : VertexPool) {
        delete p;
        p = new VERTEXPOOL();
    }
}

// Any n other than 1, negative values included, selects pool 0.
VERTEXPOOL* BK3DWORLD::GetVertexPool(int n) const
{
    VERTEXPOOL* p = VertexPool[n == 1 ? 1 : 0];
    BKASSERT_TEXT(p != nullptr, "p");
    return p;
}

// Marks each task free (State 0) and restores the count to the full NUM_DEFORMING_TASKS.
void BK3DWORLD::FreeDeformingTasks()
{
    for (DEFORMINGTASK& t : DeformingTask)
        t.State = 0;
    NumDeformingTasks = NUM_DEFORMING_TASKS;
}

// Counts the nodes of the tree BuildSector will make. A side of SECTOR_SPLIT_SIZE (240) or more is
// halved; splitting both sides gives four children and splitting one side gives two. Example: 500
// by 300 splits into four 250 by 150 children. Each of these splits only in x, into two 125 by 150
// leaves, so the count is 1 + 4 * (1 + 2 * 1) = 13.
int16_t BK3DWORLD::CountSectors(float sx, float sz) const
{
    const bool splitX = sx >= SECTOR_SPLIT_SIZE, splitZ = sz >= SECTOR_SPLIT_SIZE;
    if (splitX && splitZ)
        return static_cast<int16_t>(1 + 4 * CountSectors(sx / 2, sz / 2));
    if (splitX)
        return static_cast<int16_t>(1 + 2 * CountSectors(sx / 2, sz));
    if (splitZ)
        return static_cast<int16_t>(1 + 2 * CountSectors(sx, sz / 2));
    return 1;
}

// Sizes below MIN_SECTOR_SIZE are raised to it, so any world gets at least one 120 by 120 sector.
// A second call while sectors exist reports an error and changes nothing.
void BK3DWORLD::CreateSectors(float sizeX, float sizeZ)
{
    if (sizeX < MIN_SECTOR_SIZE)
        sizeX = MIN_SECTOR_SIZE;
    if (sizeZ < MIN_SECTOR_SIZE)
        sizeZ = MIN_SECTOR_SIZE;
    if (Sector) {
        BKERROR("Error in world system\nCan't create sectors since others are already created. Delete the world and "
                "create a new one.");
        return;
    }
    Log("Create world sectors - SizeX:");
    LogNumber(sizeX);
    Log(" SizeZ:");
    LogNumber(sizeZ);
    Log("...\n");
    SizeX = sizeX;
    SizeZ = sizeZ;
    MaxSectorDepth = 0;
    NumSectors = CountSectors(sizeX, sizeZ);
    LogNumber(NumSectors);
    Log(" sectors needed\n");
    Sector = new SECTOR[NumSectors];
    int16_t counter = 0;
    // Parent -1 makes the root; counter hands out indices in depth-first order, so the root is
    // sector 0.
    BuildSector(-1, -1, counter);
}

// Fills sector counter and its whole subtree, advancing counter past every index it uses. kind
// chooses which part of the parent box this sector takes: 0 and 1 are the lower and upper x half,
// 2 and 3 the upper and lower z half, and 4 to 7 the quadrants that combine them.
void BK3DWORLD::BuildSector(int16_t parent, int kind, int16_t& counter)
{
    const int16_t index = counter++;
    BKASSERT_TEXT(index < NumSectors, "SectorIndex < NumSectors");
    if (index >= NumSectors)
        return;
    SECTOR& s = Sector[index];
    s.Parent = parent;
    s.NumStaticObjects = 0;
    for (BK3DOBJECT*& o : s.StaticObject)
        o = nullptr;
    // The root has depth 1 and each level adds one; in the 13-sector example depths run 1, 2, 3
    // and MaxSectorDepth ends at 3.
    s.SectorDepth = static_cast<int8_t>(parent < 0 ? 1 : Sector[parent].SectorDepth + 1);
    if (s.SectorDepth > MaxSectorDepth)
        MaxSectorDepth = s.SectorDepth;
    if (parent < 0) {
        // The root spans x from 0 to SizeX and z from -SizeZ to 0; WorldRadius is the x-z distance
        // from the origin corner to the centre.
        s.BoxMin = BK3DVECTOR(0, SECTOR_MIN_Y, -SizeZ);
        s.BoxMax = BK3DVECTOR(SizeX, SECTOR_MAX_Y, 0);
        WorldCentre = BK3DVECTOR(SizeX / 2, 0, -SizeZ / 2);
        WorldRadius = std::sqrt(WorldCentre.x * WorldCentre.x + WorldCentre.z * WorldCentre.z);
    } else {
        const SECTOR& p = Sector[parent];
        const float midX = (p.BoxMin.x + p.BoxMax.x) / 2, midZ = (p.BoxMin.z + p.BoxMax.z) / 2;
        s.BoxMin = BK3DVECTOR(p.BoxMin.x, SECTOR_MIN_Y, p.BoxMin.z);
        s.BoxMax = BK3DVECTOR(p.BoxMax.x, SECTOR_MAX_Y, p.BoxMax.z);
        const bool lowerX = kind == 0 || kind == 4 || kind == 6;
        const bool upperX = kind == 1 || kind == 5 || kind == 7;
        const bool upperZ = kind == 2 || kind == 4 || kind == 5;
        const bool lowerZ = kind == 3 || kind == 6 || kind == 7;
        if (lowerX)
            s.BoxMax.x = midX;
        if (upperX)
            s.BoxMin.x = midX;
        if (upperZ)
            s.BoxMin.z = midZ;
        if (lowerZ)
            s.BoxMax.z = midZ;
    }
    s.Centre = BK3DVECTOR((s.BoxMin.x + s.BoxMax.x) / 2, (s.BoxMin.y + s.BoxMax.y) / 2, (s.BoxMin.z + s.BoxMax.z) / 2);
    const float dx = s.Centre.x - s.BoxMin.x, dz = s.Centre.z - s.BoxMin.z;
    s.Radius = std::sqrt(dx * dx + dz * dz);
    s.HasChildren = 0;
    for (int16_t& c : s.Child)
        c = -1;
    // The split test uses the same 240 rule as CountSectors, so the sectors filled here match the
    // count that was allocated.
    const bool splitX = s.BoxMax.x - s.BoxMin.x >= SECTOR_SPLIT_SIZE;
    const bool splitZ = s.BoxMax.z - s.BoxMin.z >= SECTOR_SPLIT_SIZE;
    int kinds[4] = {-1, -1, -1, -1};
    if (splitX && splitZ) {
        kinds[0] = 4, kinds[1] = 5, kinds[2] = 6, kinds[3] = 7;
    } else if (splitX) {
        kinds[0] = 0, kinds[1] = 1;
    } else if (splitZ) {
        kinds[0] = 2, kinds[1] = 3;
    }
    // The kind list is packed from the front, so the loop stops at the first -1. Each child index
    // is recorded before recursing, because the child claims that index with counter++.
    for (int i = 0; i < 4 && kinds[i] >= 0; ++i) {
        Sector[index].HasChildren = 1;
        Sector[index].Child[i] = counter;
        BuildSector(index, kinds[i], counter);
    }
    // Enlarging only after the children are built means their boxes and midpoints come from the
    // parent's exact bounds. Neighbouring sectors end up overlapping by twice SECTOR_ENLARGE.
    SECTOR& e = Sector[index];
    e.BoxMin = BK3DVECTOR(e.BoxMin.x - SECTOR_ENLARGE, e.BoxMin.y - SECTOR_ENLARGE, e.BoxMin.z - SECTOR_ENLARGE);
    e.BoxMax = BK3DVECTOR(e.BoxMax.x + SECTOR_ENLARGE, e.BoxMax.y + SECTOR_ENLARGE, e.BoxMax.z + SECTOR_ENLARGE);
}

// Descends from the root into the first child whose x-z box holds the whole bounds, and stops when
// no child does; y is ignored. Both results stay -1 when no sectors exist or the root cannot hold
// the bounds.
void BK3DWORLD::FindObjectSector(const BK3DVECTOR& bmin, const BK3DVECTOR& bmax, int16_t& sectorIndex,
                                 int16_t& leafSectorIndex) const
{
    sectorIndex = leafSectorIndex = -1;
    if (NumSectors < 1)
        return;
    auto takes = [&](int16_t i) {
        const SECTOR& s = Sector[i];
        return bmin.x >= s.BoxMin.x && bmax.x <= s.BoxMax.x && bmin.z >= s.BoxMin.z && bmax.z <= s.BoxMax.z;
    };
    int16_t current = 0;
    if (!takes(current))
        return;
    for (;;) {
        sectorIndex = current;
        int16_t next = -1;
        // Inside the enlarged overlap a box can fit two children; the one listed first in Child
        // wins.
        for (int16_t c : Sector[current].Child)
            if (c >= 0 && takes(c)) {
                next = c;
                break;
            }
        if (next < 0)
            break;
        current = next;
    }
    // Only a sector at the tree's greatest depth is reported as a leaf; a childless sector at a
    // shallower depth is not.
    if (Sector[sectorIndex].SectorDepth == MaxSectorDepth)
        leafSectorIndex = sectorIndex;
}

// Enters the name in ObjTable, then takes the first free slot of the dynamic array; only the first
// MAX_DYNAMICS - 1 slots are ever used.
void BK3DWORLD::AddDynamicObject(BK3DOBJECT* obj)
{
    BKASSERT_TEXT(obj != nullptr, "obj != NULL");
    BKASSERT_TEXT(NumDynamicObjects < (MAX_DYNAMICS - 1), "NumDynamicObjects < (MAX_DYNAMICS-1)");
    if (ObjTable.GetEntry(obj->ObjectName) != -1)
        AssertFailedString("ObjTable.GetEntry(obj->ObjectName)==-1", obj->ObjectName, "obj->ObjectName",
                           BKSourceName(__FILE__), __LINE__);
    if (!obj || NumDynamicObjects >= MAX_DYNAMICS - 1)
        return;
    ObjTable.AddEntry(obj->ObjectName, reinterpret_cast<intptr_t>(obj));
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (!DynamicObject[i]) {
            DynamicObject[i] = obj;
            ++NumDynamicObjects;
            return;
        }
    BKERROR("Error in world!\nNo space left for other objects!\nIncrease the maximum number of objects or make more "
            "objects static.");
}

// Precondition: the object is currently outside the world, with OBJFLAG_NOWORLDMEMBER set.
void BK3DWORLD::AttachObjectToWorld(BK3DOBJECT* obj)
{
    BKASSERT_TEXT(obj->ObjectFlags & OBJFLAG_NOWORLDMEMBER, "obj->ObjectFlags&OBJFLAG_NOWORLDMEMBER");
    obj->ObjectFlags &= static_cast<uint16_t>(~OBJFLAG_NOWORLDMEMBER);
    AddDynamicObject(obj);
}

// Removes the object from whichever group holds it without deleting it, and leaves it flagged as
// outside the world so AttachObjectToWorld can bring it back.
void BK3DWORLD::DetachObjectFromWorld(BK3DOBJECT* obj)
{
    BKASSERT_TEXT((obj->ObjectFlags & OBJFLAG_NOWORLDMEMBER) == 0, "(obj->ObjectFlags&OBJFLAG_NOWORLDMEMBER)==0");
    obj->ObjectFlags |= OBJFLAG_NOWORLDMEMBER;
    DeleteObject(obj->ObjectName, false);
}

int BK3DWORLD::DynamicSlotToMakeStatic(BK3DOBJECT* obj, const char* notContained)
{
    BKASSERT_TEXT(obj != nullptr, "obj != NULL");
    BKASSERT_TEXT(obj->GetObjectFlags() & OBJFLAG_EVERVISIBLE, "obj->GetObjectFlags() & OBJFLAG_EVERVISIBLE");
    BKASSERT_TEXT(obj->GetObjectFlags() & OBJFLAG_POLYGONDATA, "obj->GetObjectFlags() & OBJFLAG_POLYGONDATA");
    int found = -1;
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (DynamicObject[i] == obj)
            found = i;
    if (found < 0)
        BKERROR(notContained);
    return found;
}

void BK3DWORLD::MakeObjectStatic(BK3DOBJECT* obj)
{
    const int found = DynamicSlotToMakeStatic(
        obj, "Error in world!\nAn object that should be made static isn't contained in the (dynamic) world!");
    if (found < 0)
        return;
    obj->TimeStep(0.0f);
    // A negative SectorIndex files the object in the root sector 0.
    SECTOR& s = Sector[obj->SectorIndex < 0 ? 0 : obj->SectorIndex];
    if (s.NumStaticObjects >= MAX_STATICS_PER_SECTOR) {
        BKERRORSTRING("Error in world!\nAn object should be placed in an already full set sector!",
                      "obj->GetObjectName()", obj->GetObjectName());
        return;
    }
    // The dynamic slot is freed only after the sector takes the object, so a full sector leaves
    // the object dynamic.
    s.StaticObject[s.NumStaticObjects++] = obj;
    DynamicObject[found] = nullptr;
    --NumDynamicObjects;
}

void BK3DWORLD::MakeObjectStaticOffWorld(BK3DOBJECT* obj)
{
    const int found = DynamicSlotToMakeStatic(
        obj, "Error in world!\nAn object that should be made static offworld isn't contained in the (dynamic) world!");
    if (found < 0)
        return;
    // On a full off-world buffer the object keeps its dynamic slot.
    if (NumOffWorldObjects >= MAX_OFFWORLDS) {
        BKERRORSTRING("Error in world!\nThe offworld buffer for objects is filled!", "obj->GetObjectName()",
                      obj->GetObjectName());
        return;
    }
    for (int i = 0; i < MAX_OFFWORLDS - 1; ++i)
        if (!OffWorldObject[i]) {
            OffWorldObject[i] = obj;
            ++NumOffWorldObjects;
            DynamicObject[found] = nullptr;
            --NumDynamicObjects;
            return;
        }
    BKERROR("Error in world!\nThe offworld buffer is full. Make place for more offworld objects!");
}

// Searches the dynamic array, then every sector's static list, then the off-world array, and stops
// at the first name match. The ObjTable entry is removed even when no object matches.
void BK3DWORLD::DeleteObject(const char* name, bool destroy)
{
    // The caller's name may live in the object itself.
    char copy[MAX_OBJNAME_LENGTH];
    std::strncpy(copy, name, MAX_OBJNAME_LENGTH - 1);
    copy[MAX_OBJNAME_LENGTH - 1] = 0;
    ObjTable.RemoveEntry(copy);
    const uint32_t hash = static_cast<uint32_t>(StringHash(copy));
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i) {
        BK3DOBJECT* o = DynamicObject[i];
        if (!SameName(o, hash, copy))
            continue;
        if (destroy) {
            // Pooled dynamic objects are never deleted here; they are only flagged as outside the
            // world. Static and off-world objects are deleted whatever their flags.
            if (o->ObjectFlags & OBJFLAG_POOLED) {
                BKASSERT_TEXT(!(o->ObjectFlags & OBJFLAG_NOWORLDMEMBER),
                              "!(DynamicObject[i]->ObjectFlags & OBJFLAG_NOWORLDMEMBER)");
                o->ObjectFlags |= OBJFLAG_NOWORLDMEMBER;
            } else {
                delete o;
            }
        }
        DynamicObject[i] = nullptr;
        --NumDynamicObjects;
        return;
    }
    for (int i = 0; i < NumSectors; ++i) {
        SECTOR& s = Sector[i];
        for (int j = 0; j < s.NumStaticObjects; ++j) {
            BK3DOBJECT* o = s.StaticObject[j];
            if (!SameName(o, hash, copy))
                continue;
            if (destroy)
                delete o;
            // Removal moves the sector's last object into the gap, so static order is not kept;
            // UpdateStaticObjects depends on this when it revisits the same index.
            s.StaticObject[j] = s.StaticObject[s.NumStaticObjects - 1];
            s.StaticObject[s.NumStaticObjects - 1] = nullptr;
            --s.NumStaticObjects;
            return;
        }
    }
    for (int i = 0; i < MAX_OFFWORLDS - 1; ++i) {
        BK3DOBJECT* o = OffWorldObject[i];
        if (!SameName(o, hash, copy))
            continue;
        if (destroy)
            delete o;
        OffWorldObject[i] = nullptr;
        --NumOffWorldObjects;
        return;
    }
    BKERRORSTRING("Error in world\nTried to access a non-existing object! (DeleteObject())\n", "objname", copy);
}

// ObjTable stores the object pointer as the entry value and returns -1 for an unknown name.
BK3DOBJECT* BK3DWORLD::FindObject(const char* name) const
{
    const intptr_t v = ObjTable.GetEntry(name);
    return v == -1 ? nullptr : reinterpret_cast<BK3DOBJECT*>(v);
}

bool BK3DWORLD::ObjectExists(const char* name) const { return ObjTable.GetEntry(name) != -1; }

bool BK3DWORLD::IsDynamicObject(const BK3DOBJECT* obj) const
{
    for (int i = 0; i < MAX_DYNAMICS - 1; ++i)
        if (DynamicObject[i] == obj)
            return true;
    return false;
}

// Indices outside 0 to MAX_DYNAMICS - 1 yield null. Filled slots may have null slots between them,
// because removal does not compact the array.
BK3DOBJECT* BK3DWORLD::GetDynamicObject(int num) const
{
    BKASSERT_TEXT(num < MAX_DYNAMICS, "num < MAX_DYNAMICS");
    return num >= 0 && num < MAX_DYNAMICS ? DynamicObject[num] : nullptr;
}

BK3DOBJECT* BK3DWORLD::GetOffWorldObject(int num) const
{
    BKASSERT_TEXT(num < MAX_OFFWORLDS - 1, "num < MAX_OFFWORLDS-1");
    return num >= 0 && num < MAX_OFFWORLDS ? OffWorldObject[num] : nullptr;
}

// A negative index gives the root sector.
SECTOR* BK3DWORLD::GetSector(int sec) const
{
    BKASSERT_TEXT(sec < NumSectors, "sec < NumSectors");
    return sec < 0 ? &Sector[0] : &Sector[sec];
}

int16_t BK3DWORLD::GetNumStaticObjects(int sec) const
{
    BKASSERT_TEXT(sec < NumSectors, "sec < NumSectors");
    return Sector[sec].NumStaticObjects;
}

BK3DOBJECT* BK3DWORLD::GetStaticObject(int sec, int id) const
{
    BKASSERT_TEXT(sec < NumSectors, "sec < NumSectors");
    BKASSERT_TEXT(id < Sector[sec].NumStaticObjects, "id < Sector[sec].NumStaticObjects");
    return Sector[sec].StaticObject[id];
}

// Sets RecomputeVisibility so the next render pass collects the pool tiles anew. Static and
// off-world objects are deleted. Dynamic objects are deleted unless pooled, and particle objects
// release their particles first.
void BK3DWORLD::ClearWorld()
{
    ObjTable.Clear();
    PoolObjects.clear();
    Log("Remove all static objects from world...\n");
    FreeDeformingTasks();
    RecomputeVisibility = 1;
    for (int i = 0; i < NumSectors; ++i) {
        SECTOR& s = Sector[i];
        for (int j = 0; j < s.NumStaticObjects; ++j) {
            delete s.StaticObject[j];
            s.StaticObject[j] = nullptr;
        }
        s.NumStaticObjects = 0;
    }
    Log("Remove all dynamic objects from world...\n");
    NumDynamicObjects = 0;
    for (BK3DOBJECT*& o : DynamicObject) {
        if (!o)
            continue;
        if (auto* p = dynamic_cast<BK3DPARTICLEOBJECT*>(o); p && p->Particle)
            p->FreeParticles();
        if (o->ObjectFlags & OBJFLAG_POOLED) {
            BKASSERT_TEXT(!(o->ObjectFlags & OBJFLAG_NOWORLDMEMBER),
                          "!(DynamicObject[i]->ObjectFlags & OBJFLAG_NOWORLDMEMBER)");
            o->ObjectFlags |= OBJFLAG_NOWORLDMEMBER;
        } else {
            delete o;
        }
        o = nullptr;
    }
    Log("Remove all offworld objects from world...\n");
    NumOffWorldObjects = 0;
    for (BK3DOBJECT*& o : OffWorldObject) {
        delete o;
        o = nullptr;
    }
    // After the objects, which hand their clusters back to the old pools.
    NewVertexPools();
}

bool BoxesOverlap(const BK3DVECTOR& aMin, const BK3DVECTOR& aMax, const BK3DVECTOR& bMin, const BK3DVECTOR& bMax)
{
    return aMax.x >= bMin.x && aMin.x <= bMax.x && aMax.y >= bMin.y && aMin.y <= bMax.y && aMax.z >= bMin.z &&
           aMin.z <= bMax.z;
}

void (*ImpulseListener)(BK3DOBJECT* obj, const BK3DVECTOR& point, const BK3DVECTOR& impulse) = nullptr;

// Does nothing while no listener is set.
void NotifyImpulse(BK3DOBJECT* obj, const BK3DVECTOR& point, const BK3DVECTOR& impulse)
{
    if (ImpulseListener)
        ImpulseListener(obj, point, impulse);
}
