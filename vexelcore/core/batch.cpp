/*
 * Gathers vertices reserved by several users into one render buffer and draws the index slots in
 * use. Vertices must all be reserved before the buffer exists. The first lock creates it lazily,
 * sized to the reserved total, with zeroed indices. UsedSlots tracks index slots as bits, 32 per
 * word. Allocation searches upward from SearchStart, and rendering draws up to the highest used
 * slot, rounded down to whole triangles.
 */
#include "batch.h"

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "matrix.h"

VERTEXBATCH::~VERTEXBATCH()
{
    if (VertexBuffer)
        VertexBuffer->Release();
}

// Returns the first index of the reserved run. With NumVertex 12, reserving 6 returns 12 and
// leaves 18.
int32_t VERTEXBATCH::ReserveBatchVertices(int32_t num)
{
    BKASSERT_TEXT(NumVertex + num <= GetMaxVertexNum(), "(NumVertex+num)<=GetMaxVertexNum()");
    BKASSERT_TEXT(VertexBuffer == nullptr, "VertexBuffer==0");
    const int32_t first = NumVertex;
    NumVertex += num;
    return first;
}

void VERTEXBATCH::CreateBuffer()
{
    if (VertexBuffer)
        return;
    BKASSERT_TEXT(NumVertex > 0, "NumVertex>0");
    VertexBuffer = RenderDriver->CreateBuffer(static_cast<uint32_t>(NumVertex), 0);
    // One word per 32 slots, rounded up, so 33 vertices need 2 words.
    UsedSlots.assign((static_cast<size_t>(NumVertex) + 31) / 32, 0);
    uint16_t* indices = VertexBuffer->LockIndices(0, static_cast<uint32_t>(NumVertex));
    for (int32_t i = 0; i < NumVertex; ++i)
        indices[i] = 0;
    VertexBuffer->UnlockIndices();
}

BATCHVERTEX* VERTEXBATCH::LockBatchVertices(int32_t first, int32_t count)
{
    CreateBuffer();
    return VertexBuffer->LockVertices(static_cast<uint32_t>(first), static_cast<uint32_t>(count));
}

void VERTEXBATCH::UnlockBatchVertices() { VertexBuffer->UnlockVertices(); }

uint16_t* VERTEXBATCH::LockBatchIndices()
{
    CreateBuffer();
    return VertexBuffer->LockIndices(0, static_cast<uint32_t>(NumVertex));
}

void VERTEXBATCH::UnlockBatchIndices() { VertexBuffer->UnlockIndices(); }

void VERTEXBATCH::SetSlot(int32_t slot, bool used)
{
    // Slot 37 is bit 5 of word 1.
    uint32_t& word = UsedSlots[static_cast<size_t>(slot) / 32];
    const uint32_t bit = 1u << (slot % 32);
    word = used ? word | bit : word & ~bit;
}

int32_t VERTEXBATCH::AllocateIndexSlot()
{
    // SearchStart is left on the slot just taken, and MaxIndex is one past the highest slot
    // allocated. When every slot is used, BKERROR is raised and -1 returned.
    for (int32_t slot = SearchStart; slot < NumVertex; ++slot)
        if (!IsSlotUsed(slot)) {
            SetSlot(slot, true);
            SearchStart = slot;
            if (slot + 1 > MaxIndex)
                MaxIndex = slot + 1;
            return slot;
        }
    BKERROR("Could not allocate Index Slot!");
    return -1;
}

// SearchStart is not moved back, so a freed slot below it is found again only after a render or
// reset.
void VERTEXBATCH::FreeIndexSlot(uint16_t slot) { SetSlot(slot, false); }

void VERTEXBATCH::ResetBatchIndexSlots()
{
    BKASSERT_TEXT(VisibleNum == 0, "VisibleNum==0");
    MaxIndex = 0;
    SearchStart = 0;
    std::fill(UsedSlots.begin(), UsedSlots.end(), 0u);
}

void VERTEXBATCH::RenderVertexBatch()
{
    if (UsedSlots.empty())
        return;
    // Scans downward to slot 1, so slot 0 alone gives n 0.
    const int32_t s = std::min(MaxIndex, NumVertex - 1);
    int32_t n = 0;
    for (int32_t slot = s; slot >= 1; --slot)
        if (IsSlotUsed(slot)) {
            n = slot + 1;
            break;
        }
    // Rounds down to whole triangles: a highest used slot of 10 gives n 11, then 9.
    n -= n % 3;
    MaxIndex = n;
    if (n > 0) {
        static const BK3DMATRIX identity;
        VertexBuffer->SetDrawRange(0, n, DRAWRANGE_INDICES);
        BKRender->RenderPolygonBatch(VertexBuffer, Texture, identity, -1.0f, 0, 0);
    }
    SearchStart = 0;
}

void VERTEXBATCH::RenderVertexBatchRange(int32_t first, int32_t count, const float* matrix, uint16_t texture)
{
    VertexBuffer->SetDrawRange(first, count, DRAWRANGE_VERTICES);
    BKRender->RenderPolygonBatch(VertexBuffer, texture, matrix, -1.0f, 0, 0);
}

// MaxIndex + 2 - VisibleNum, at least 1.
int32_t VERTEXBATCH::GetBatchStatistic() const
{
    const int32_t v = MaxIndex + 2 - VisibleNum;
    return v > 0 ? v : 1;
}
