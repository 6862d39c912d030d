/*
 * Clusters are runs of vertices reserved in one VERTEXBATCH, with records from QuickNew.
 * Construction reserves the vertices and an equal run of zeroed IndexSlots entries, and the lock
 * pair hands the caller the run to fill. ShowCluster gives each vertex a free index slot pointing
 * at it, HideCluster points those slots at a filler vertex and frees them, and Shown makes either
 * a no-op when repeated.
 */
#include "vertexcluster.h"

#include "vertexpool.h"

using ClusterAllocator = QuickNew<VERTEXCLUSTER, VERTEXCLUSTER_BLOCK>;

void* VERTEXCLUSTER::operator new(size_t bytes) { return ClusterAllocator::Allocate(bytes); }
void VERTEXCLUSTER::operator delete(void* p) { ClusterAllocator::Release(p); }

VERTEXCLUSTER::VERTEXCLUSTER(VERTEXPOOL* pool, VERTEXBATCH* batch, int32_t count)
{
    Pool = pool;
    BKASSERT_TEXT(batch != nullptr, "pool");
    Batch = batch;
    FirstVertex = batch ? batch->ReserveBatchVertices(count) : 0;
    NumVertices = count;
    // Entry FirstSlotEntry + i of IndexSlots later holds the index slot given to vertex i while
    // the cluster is shown.
    FirstSlotEntry = batch ? static_cast<int32_t>(batch->IndexSlots.size()) : 0;
    if (batch)
        batch->IndexSlots.insert(batch->IndexSlots.end(), static_cast<size_t>(count), 0);
    Shown = 0;
}

BATCHVERTEX* LockClusterVertices(VERTEXCLUSTER* c)
{
    return c->Batch->LockBatchVertices(c->FirstVertex, c->NumVertices);
}
void UnlockClusterVertices(VERTEXCLUSTER* c) { c->Batch->UnlockBatchVertices(); }

void ShowCluster(VERTEXCLUSTER* c)
{
    if (c->Shown)
        return;
    VERTEXBATCH* b = c->Batch;
    uint16_t* index = b->LockBatchIndices();
    b->VisibleNum += c->NumVertices;
    for (int32_t i = 0; i < c->NumVertices; ++i) {
        const int32_t slot = b->AllocateIndexSlot();
        if (slot < 0)
            break;
        b->IndexSlots[static_cast<size_t>(c->FirstSlotEntry + i)] = static_cast<int16_t>(slot);
        if (index)
            index[slot] = static_cast<uint16_t>(c->FirstVertex + i);
    }
    b->UnlockBatchIndices();
    c->Shown = 1;
}

void HideCluster(VERTEXCLUSTER* c)
{
    if (!c->Shown)
        return;
    VERTEXBATCH* b = c->Batch;
    int32_t& filler = c->Pool->FillerOf(b);
    b->SearchStart = 0;
    uint16_t* index = b->LockBatchIndices();
    b->VisibleNum -= c->NumVertices;
    for (int32_t i = 0; i < c->NumVertices; ++i) {
        const uint16_t slot = static_cast<uint16_t>(b->IndexSlots[static_cast<size_t>(c->FirstSlotEntry + i)]);
        if (index)
            index[slot] = static_cast<uint16_t>(filler);
        // Runs of HIDE_FILLER_RUN slots share one filler vertex, and the pool-held filler then
        // steps by one, wrapping at NumVertex, and keeps its value for the next hide. With filler
        // 5 and 96 vertices, i 0–31 get 5, 32–63 get 6, 64–95 get 7, and the filler ends at 8.
        if (i % HIDE_FILLER_RUN == HIDE_FILLER_RUN - 1 && ++filler >= b->NumVertex)
            filler = 0;
        // Slots are freed from the last entry backwards while filler values are written from the
        // first entry forwards.
        b->FreeIndexSlot(
            static_cast<uint16_t>(b->IndexSlots[static_cast<size_t>(c->FirstSlotEntry + c->NumVertices - 1 - i)]));
    }
    b->UnlockBatchIndices();
    c->Shown = 0;
}

void RenderCluster(VERTEXCLUSTER* c, const float* matrix, uint8_t)
{
    if (!c->Shown)
        return;
    c->Batch->RenderVertexBatchRange(c->FirstVertex, c->NumVertices, matrix, c->Batch->Texture);
}
