#pragma once
// P3DCacheManager: one master copy per model file, read once and copied into
// new polygon objects (CopyFromCachedModel) without touching the disk. The
// world owns the one cache. Master copies live outside the world and are
// built in block memory.

#include <cstdint>

#include "ci_hashtable.h"
#include "polyobj.h"

constexpr const char* CLASSNAME_CACHEPOLYGONOBJECT = "CACHEPOLYGONOBJECT";
constexpr uint16_t CACHEOBJECT_FLAGS = OBJFLAG_NOWORLDMEMBER | OBJFLAG_EVERVISIBLE | OBJFLAG_POLYGONDATA;
constexpr int16_t CACHE_GROW_STEP = 32;
constexpr int P3DCACHE_BUCKETS = 50;
constexpr int P3DCACHE_BUCKET_ENTRIES = 10;
constexpr float BIG_OBJECT_EXTENT = 19.0f;

class CACHEPOLYGONOBJECT : public BK3DPOLYGONOBJECT {
public:
    CACHEPOLYGONOBJECT(const char* name, uint8_t loadMode, const char* p3dFile, const char* meshSelection);
    explicit CACHEPOLYGONOBJECT(const char* name);
};

struct P3DCACHEENTRY {
    char FileName[MODELTEXTURE_NAME_SIZE];
    CACHEPOLYGONOBJECT* Model;
};

class P3DCacheManager {
public:
    P3DCacheManager();
    ~P3DCacheManager();
    P3DCacheManager(const P3DCacheManager&) = delete;
    P3DCacheManager& operator=(const P3DCacheManager&) = delete;

    void Grow(int16_t n);
    BK3DPOLYGONOBJECT* GetCachedModel(const char* file);
    BK3DPOLYGONOBJECT* AddModelToCache(BK3DPOLYGONOBJECT* obj, const char* name);
    bool IsModelCached(const char* file) const;
    BK3DPOLYGONOBJECT* FindCachedModel(const char* file) const;
    void RemoveModelFromCache(const char* file);
    int16_t GetNumCacheModels() const { return NumCacheModels; }
    int16_t GetMaxNumCacheModels() const { return MaxNumCacheModels; }
    const P3DCACHEENTRY& GetEntry(int i) const { return Entry[i]; }

private:
    P3DCACHEENTRY* NewEntry(const char* file);
    int16_t MaxNumCacheModels = 0;
    int16_t NumCacheModels = 0;
    P3DCACHEENTRY* Entry = nullptr;
};

// The cache's name table: file name (with case) to master copy.
extern CharIntHashTable P3DCacheNames;

// Fills target from the model of source, as the P3D loader fills it from a file.
void CopyFromCachedModel(BK3DPOLYGONOBJECT* target, const BK3DPOLYGONOBJECT* source, uint8_t loadMode,
                         const String& meshoptstring);
