#pragma once
// VERTEXCLUSTER: a run of vertices in one batch of a vertex pool (three per
// triangle, filled once) and, while the cluster is shown, one index slot per
// vertex. Cluster records come from QuickNew, a pool allocator for one
// record type that hands out records of large blocks and never frees them.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "batch.h"
#include "enginechecks.h"

struct BATCHVERTEX;
struct VERTEXPOOL;

constexpr size_t VERTEXCLUSTER_BLOCK = 324096;
constexpr int HIDE_FILLER_RUN = 32;

// Records of T from blocks of BlockSize records; released records go onto a
// free stack and are handed out again first.
template <typename T, size_t BlockSize>
class QuickNew {
public:
    static void* Allocate(size_t bytes)
    {
        if (FreeNum == 0) {
            ++RefillCount;
            Blocks->push_back(static_cast<T*>(::operator new(sizeof(T) * BlockSize)));
            FreeStack.assign(RefillCount * BlockSize, nullptr);
            T* block = Blocks->back();
            for (size_t i = 0; i < BlockSize; ++i)
                FreeStack[i] = block + (BlockSize - 1 - i);
            FreeNum = BlockSize;
        }
        BKASSERT_TEXT(FreeNum > 0, "FreeNum>0");
        BKASSERT_TEXT(bytes == sizeof(T), "bytes==sizeof(T)");
        return FreeStack[--FreeNum];
    }
    static void Release(void* p)
    {
        if (p)
            FreeStack[FreeNum++] = static_cast<T*>(p);
    }
    static size_t GetFreeNum() { return FreeNum; }

private:
    static inline size_t FreeNum = 0;
    static inline size_t RefillCount = 0;
    static inline std::vector<T*> FreeStack;
    // The blocks live as long as the process (records are never returned to the heap).
    static inline std::vector<T*>* Blocks = new std::vector<T*>();
};

struct VERTEXCLUSTER {
    VERTEXCLUSTER(VERTEXPOOL* pool, VERTEXBATCH* batch, int32_t count);
    static void* operator new(size_t bytes);
    static void operator delete(void* p);

    VERTEXBATCH* Batch = nullptr;
    VERTEXPOOL* Pool = nullptr;
    int32_t FirstVertex = 0;
    int32_t NumVertices = 0;
    int32_t FirstSlotEntry = 0;
    int8_t Shown = 0;
};

BATCHVERTEX* LockClusterVertices(VERTEXCLUSTER* c);
void UnlockClusterVertices(VERTEXCLUSTER* c);
void ShowCluster(VERTEXCLUSTER* c);
void HideCluster(VERTEXCLUSTER* c);
void RenderCluster(VERTEXCLUSTER* c, const float* matrix, uint8_t flag);
