/*
 * Keeps one master model per name. The manager owns a growable array of entries, and the global
 * name table maps each name to its model pointer for lookups. GetCachedModel and AddModelToCache
 * check the table first; only on a miss do they take a new entry and build the master with
 * UseBlockMem set to 1. RemoveModelFromCache deletes a master and moves the last entry into its
 * slot. CopyFromCachedModel rebuilds a polygon object from a master the way the file loader would,
 * keeping meshes by load mode.
 */
#include "p3dcache.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "enginechecks.h"
#include "locengine.h"
#include "logfile.h"
#include "stringop.h"

// The manager's destructor clears this table along with the masters.
CharIntHashTable P3DCacheNames(P3DCACHE_BUCKETS, P3DCACHE_BUCKET_ENTRIES);

namespace {

// Sets UseBlockMem to 1 for its lifetime and restores the saved value.
struct BlockMemScope {
    // The member initialiser runs before the constructor body, so the old value is saved before it
    // is set to 1.
    uint8_t saved = UseBlockMem;
    BlockMemScope() { UseBlockMem = 1; }
    ~BlockMemScope() { UseBlockMem = saved; }
};

void Log(const char* text)
{
    if (BKLog)
        BKLog->WriteToLog(text);
}

}  // namespace

CACHEPOLYGONOBJECT::CACHEPOLYGONOBJECT(const char* name, uint8_t loadMode, const char* p3dFile,
                                       const char* meshSelection)
    : BK3DPOLYGONOBJECT(name, CACHEOBJECT_FLAGS)
{
    RegisterClassName(CLASSNAME_CACHEPOLYGONOBJECT);
    LoadP3D(p3dFile, loadMode, meshSelection);
}

CACHEPOLYGONOBJECT::CACHEPOLYGONOBJECT(const char* name) : BK3DPOLYGONOBJECT(name, CACHEOBJECT_FLAGS)
{
    RegisterClassName(CLASSNAME_CACHEPOLYGONOBJECT);
}

P3DCacheManager::P3DCacheManager()
{
    Log("Creating P3D model cache manager...\n");
    // Starts with room for 32 entries.
    Grow(CACHE_GROW_STEP);
}

P3DCacheManager::~P3DCacheManager()
{
    Log("\nShutting down P3DCacheManager...\n");
    {
        // Masters are deleted under the same block-memory setting they were built with.
        BlockMemScope scope;
        for (int i = 0; i < NumCacheModels; ++i) {
            delete Entry[i].Model;
            Entry[i].Model = nullptr;
        }
    }
    delete[] Entry;
    // Clearing the table keeps later lookups from returning pointers to deleted masters.
    P3DCacheNames.Clear();
}

void P3DCacheManager::Grow(int16_t n)
{
    // Grow expects a full array; NewEntry calls it only then.
    BKASSERT_TEXT(NumCacheModels == MaxNumCacheModels, "NumCacheModels == MaxNumCacheModels");
    // The new array is value-initialised and the old entries are copied over, so 32 full slots
    // grow to 64.
    auto* table = new P3DCACHEENTRY[static_cast<size_t>(MaxNumCacheModels + n)]();
    std::copy(Entry, Entry + NumCacheModels, table);
    delete[] Entry;
    Entry = table;
    MaxNumCacheModels = static_cast<int16_t>(MaxNumCacheModels + n);
}

P3DCACHEENTRY* P3DCacheManager::NewEntry(const char* file)
{
    if (NumCacheModels == MaxNumCacheModels)
        Grow(CACHE_GROW_STEP);
    P3DCACHEENTRY& e = Entry[NumCacheModels++];
    std::strncpy(e.FileName, file, MODELTEXTURE_NAME_SIZE - 1);
    e.FileName[MODELTEXTURE_NAME_SIZE - 1] = 0;
    e.Model = nullptr;
    return &e;
}

BK3DPOLYGONOBJECT* P3DCacheManager::GetCachedModel(const char* file)
{
    // On a hit the file is not read again.
    if (BK3DPOLYGONOBJECT* m = FindCachedModel(file))
        return m;
    P3DCACHEENTRY* e = NewEntry(file);
    {
        BlockMemScope scope;
        // The master keeps every mesh (P3DLOAD_ALL, empty selection) and is named after its file.
        e->Model = new CACHEPOLYGONOBJECT(file, P3DLOAD_ALL, file, "");
    }
    // The pointer is stored as an integer; FindCachedModel turns it back, and -1 means absent.
    P3DCacheNames.AddEntry(file, reinterpret_cast<intptr_t>(e->Model));
    return e->Model;
}

BK3DPOLYGONOBJECT* P3DCacheManager::AddModelToCache(BK3DPOLYGONOBJECT* obj, const char* name)
{
    // If the name is already cached, obj is ignored and the existing master is returned.
    if (BK3DPOLYGONOBJECT* m = FindCachedModel(name))
        return m;
    P3DCACHEENTRY* e = NewEntry(name);
    {
        BlockMemScope scope;
        e->Model = new CACHEPOLYGONOBJECT(name);
        // obj is copied, not taken over, so the caller still owns it.
        CopyFromCachedModel(e->Model, obj, P3DLOAD_ALL, "");
    }
    P3DCacheNames.AddEntry(name, reinterpret_cast<intptr_t>(e->Model));
    return e->Model;
}

bool P3DCacheManager::IsModelCached(const char* file) const { return P3DCacheNames.GetEntry(file) != -1; }

BK3DPOLYGONOBJECT* P3DCacheManager::FindCachedModel(const char* file) const
{
    const intptr_t v = P3DCacheNames.GetEntry(file);
    return v == -1 ? nullptr : reinterpret_cast<BK3DPOLYGONOBJECT*>(v);
}

void P3DCacheManager::RemoveModelFromCache(const char* file)
{
    for (int i = 0; i < NumCacheModels; ++i) {
        if (std::strcmp(Entry[i].FileName, file) != 0)
            continue;
        {
            BlockMemScope scope;
            P3DCacheNames.RemoveEntry(Entry[i].FileName);
            delete Entry[i].Model;
        }
        // The last entry fills the hole, so entry order is not kept; removing entry 0 of 3 moves
        // entry 2 into slot 0.
        Entry[i] = Entry[NumCacheModels - 1];
        --NumCacheModels;
        return;
    }
    BKERRORSTRING("Error in P3D cache management system!\nRequested P3D to be deleted is not in cache!\n", "file",
                  file);
}

void CopyFromCachedModel(BK3DPOLYGONOBJECT* t, const BK3DPOLYGONOBJECT* s, uint8_t loadMode,
                         const String& meshoptstring)
{
    // A target that already holds meshes is freed before it is refilled.
    if (t->NumMeshes != 0)
        t->FreeModel();
    // The names of all source meshes, which a selection string is expanded against.
    std::vector<String> available;
    for (int i = 0; i < s->NumMeshes; ++i)
        available.push_back(s->Mesh[i].Name);
    t->P3DFile = s->P3DFile;
    t->LoadMode = loadMode;
    t->MeshSelection = meshoptstring;
    t->Length = s->Length, t->Height = s->Height, t->Depth = s->Depth;
    // Only length and depth decide; for example a depth of 20 makes the model big, whatever its
    // height.
    t->IsBigObject = (t->Length > BIG_OBJECT_EXTENT || t->Depth > BIG_OBJECT_EXTENT) ? 1 : 0;

    t->NumTextures = s->NumTextures;
    t->ModelTexture = AllocModelArray<MODELTEXTURE>(t->NumTextures);
    for (int i = 0; i < t->NumTextures; ++i) {
        std::memcpy(t->ModelTexture[i].Name, s->ModelTexture[i].Name, MODELTEXTURE_NAME_SIZE);
        BKASSERT_TEXT(BKLocalize != nullptr, "BKLocalize");
        if (BKLocalize)
            BKLocalize->FoldName(t->ModelTexture[i].Name);
    }

    // One-mesh copies take no lights. Names are copied separately because CopyLight skips them,
    // and boxes are reset to the full cube.
    if (loadMode != P3DLOAD_ONEMESH && s->NumLights > 0) {
        t->NumLights = s->NumLights;
        t->Light = AllocModelArray<BK3DLIGHT>(static_cast<size_t>(t->NumLights));
        for (int i = 0; i < t->NumLights; ++i) {
            CopyLight(t->Light[i], s->Light[i]);
            t->Light[i].Name = s->Light[i].Name;
            t->Light[i].BoxMin = BK3DVECTOR(-LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT, -LIGHT_BOX_LIMIT);
            t->Light[i].BoxMax = BK3DVECTOR(LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT, LIGHT_BOX_LIMIT);
        }
    }

    String selection = meshoptstring;
    // How many meshes to keep: all of them, one, or as many values as the expanded selection
    // holds.
    int wanted = s->NumMeshes;
    if (loadMode == P3DLOAD_ONEMESH)
        wanted = 1;
    if (loadMode == P3DLOAD_SELECTION) {
        selection = ExpandMeshSelection(meshoptstring, available, BKRender ? BKRender->GetBestLodLevel() : 0, false);
        wanted = GetNumValues(selection);
        BKASSERT_TEXT(wanted >= 1, "NumMeshes >= 1");
    }
    BKASSERT_TEXT(wanted > 0, "NumMeshes > 0");
    std::vector<int> chosen;
    // Source order is kept and the scan ends once enough are found. For example, selection "a,b"
    // over meshes a, c, b picks indices 0 and 2. In one-mesh mode the mesh name must equal the
    // option string itself.
    for (int i = 0; i < s->NumMeshes && static_cast<int>(chosen.size()) < wanted; ++i) {
        const String& name = s->Mesh[i].Name;
        if (loadMode == P3DLOAD_ONEMESH && name != selection)
            continue;
        if (loadMode == P3DLOAD_SELECTION && !HasValue(selection, name))
            continue;
        chosen.push_back(i);
    }
    t->NumMeshes = static_cast<int16_t>(chosen.size());
    t->Mesh = AllocModelArray<BK3DMESH>(chosen.size());
    for (size_t k = 0; k < chosen.size(); ++k) {
        const BK3DMESH& sm = s->Mesh[chosen[k]];
        BK3DMESH& d = t->Mesh[k];
        const int m = static_cast<int>(k);
        d.Name = sm.Name;
        // Only the flag bits a file can carry survive.
        d.Flags = sm.Flags & P3D_FILE_MESHFLAGS;
        d.LocalPosition = sm.LocalPosition;
        d.Length = sm.Length, d.Height = sm.Height, d.Depth = sm.Depth;
        if (loadMode == P3DLOAD_ONEMESH) {
            // The single mesh becomes the model's main, visible, tracing and collision mesh, is
            // named "main" and centred, and its extents become the model's.
            d.Flags |= MESHFLAG_MAIN | MESHFLAG_VISIBLE | MESHFLAG_TRACING | MESHFLAG_COLLISION;
            d.Name = "main";
            t->Length = d.Length, t->Height = d.Height, t->Depth = d.Depth;
            d.LocalPosition = BK3DVECTOR(0, 0, 0);
        }
        // Each mesh starts as its own level of detail; LinkLodMeshes below can relink them.
        d.LodMesh[1] = &d;
        d.CurrentLod = &d;
        // Elements 12 to 14 take the local position, and the inverse is rebuilt from that matrix.
        d.MeshWorld[12] = d.LocalPosition.x, d.MeshWorld[13] = d.LocalPosition.y, d.MeshWorld[14] = d.LocalPosition.z;
        MatrixInverse(d.MeshInverse, d.MeshWorld);
        // When several meshes carry a flag, the last one wins the index.
        if (d.Flags & MESHFLAG_MAIN)
            t->MainMeshIndex = static_cast<int16_t>(m);
        if (d.Flags & MESHFLAG_TRACING)
            t->TracingMeshIndex = static_cast<int16_t>(m);
        if (d.Flags & MESHFLAG_COLLISION)
            t->CollisionMeshIndex = static_cast<int16_t>(m);
        d.TexGroup = AllocModelArray<BK3DTEXGROUP>(t->NumTextures);
        std::copy(sm.TexGroup, sm.TexGroup + t->NumTextures, d.TexGroup);
        d.NumVertices = sm.NumVertices;
        d.Vertex = AllocModelArray<BK3DVERTEX>(static_cast<size_t>(d.NumVertices));
        std::copy(sm.Vertex, sm.Vertex + d.NumVertices, d.Vertex);
        d.NumPolys = sm.NumPolys;
        d.Poly = AllocModelArray<BK3DPOLYGON>(static_cast<size_t>(d.NumPolys));
        std::copy(sm.Poly, sm.Poly + d.NumPolys, d.Poly);
        // When the two objects differ in applying transforms, the vertices of every mesh but the
        // main one are moved. With local (1, 0, 0) and source position (0, 2, 0), a target that
        // does not apply them gets each vertex moved by (-1, -2, 0). A target that does apply them
        // gets each vertex moved by (+1, 0, 0).
        if (!(d.Flags & MESHFLAG_MAIN) && t->AlwaysApplyTransforms != s->AlwaysApplyTransforms) {
            BK3DVECTOR shift = d.LocalPosition;
            float sign = 1;
            if (!t->AlwaysApplyTransforms) {
                shift = BK3DVECTOR(shift.x + s->Position.x, shift.y + s->Position.y, shift.z + s->Position.z);
                sign = -1;
            }
            for (int v = 0; v < d.NumVertices; ++v) {
                d.Vertex[v].x += sign * shift.x;
                d.Vertex[v].y += sign * shift.y;
                d.Vertex[v].z += sign * shift.z;
            }
        }
    }
    if (s->UserDataSize > 0) {
        t->UserDataSize = s->UserDataSize;
        t->UserData = AllocModelArray<uint8_t>(t->UserDataSize);
        std::memcpy(t->UserData, s->UserData, t->UserDataSize);
    }
    // These run after every array is filled, since they read the copied meshes, textures and
    // polygons.
    t->ClassifyMeshes();
    t->LinkLodMeshes();
    for (int i = 0; i < t->NumTextures; ++i)
        if (BKRender)
            t->ModelTexture[i].TextureId =
                static_cast<uint16_t>(BKRender->ReferenceTexture(t->ModelTexture[i].Name, 1.0f));
    t->BuildBoundingVolume();
    t->UpdateBoundingBox();
    t->ApplyTextureShadeLevels();
    t->CalcPolygonNormals();
    t->CalcVertexNormals();
    // Setting Moved and LightingDirty makes the next step rebuild the sector and the lighting.
    t->Moved = 1;
    t->LightingDirty = 1;
}
