#pragma once
// VERTEXBATCH: one device vertex buffer of the render driver with one 16-bit
// index per vertex, for the polygons of one texture. Vertex pools reserve
// blocks of vertices in it for their clusters and show or hide a cluster by
// writing or withdrawing its indices; the batch keeps which index slots are in
// use and draws all slots in use with one call a frame.

#include <cstdint>
#include <vector>

#include "rendrv/rendrvinterface.h"

constexpr int32_t MAX_BATCH_VERTICES = 32000;

class VERTEXBATCH {
public:
    VERTEXBATCH() = default;
    ~VERTEXBATCH();
    VERTEXBATCH(const VERTEXBATCH&) = delete;
    VERTEXBATCH& operator=(const VERTEXBATCH&) = delete;

    static int32_t GetMaxVertexNum() { return MAX_BATCH_VERTICES; }
    int32_t ReserveBatchVertices(int32_t num);
    BATCHVERTEX* LockBatchVertices(int32_t first, int32_t count);
    void UnlockBatchVertices();
    uint16_t* LockBatchIndices();
    void UnlockBatchIndices();
    int32_t AllocateIndexSlot();
    void FreeIndexSlot(uint16_t slot);
    void ResetBatchIndexSlots();
    void RenderVertexBatch();
    void RenderVertexBatchRange(int32_t first, int32_t count, const float* matrix, uint16_t texture);
    int32_t GetBatchStatistic() const;
    bool IsSlotUsed(int32_t slot) const { return (UsedSlots[static_cast<size_t>(slot) / 32] >> (slot % 32)) & 1u; }

    uint16_t Texture = 0;
    int32_t SearchStart = 0;
    int32_t VisibleNum = 0;
    int32_t NumVertex = 0;
    int32_t MaxIndex = 0;
    DriverBuffer* VertexBuffer = nullptr;
    std::vector<uint32_t> UsedSlots;  // one bit per index slot
    std::vector<int16_t> IndexSlots;  // filled by the clusters

private:
    void CreateBuffer();
    void SetSlot(int32_t slot, bool used);
};
