// The alpha cache: translucent polygon lists, particle systems and shader
// batches queued during the frame and drawn far first with depth writing off.

#include <cstdlib>

#include "engine.h"
#include "enginechecks.h"

namespace {

// The elements the comparison reads; set by the flush before it sorts.
const ALPHACACHEELEMENT* SortedElements = nullptr;

}  // namespace

// This is a qsort comparator over element indices; it reads the keys through SortedElements and
// orders larger keys first. Equal keys compare as 0, and qsort leaves their order unspecified.
int CompareAlphaCacheElements(const void* ID1, const void* ID2)
{
    const uint16_t a = *static_cast<const uint16_t*>(ID1);
    const uint16_t b = *static_cast<const uint16_t*>(ID2);
    BKASSERT_TEXT(a < MAX_CACHE_ELEMENTS, "*ID1<MAX_CACHE_ELEMENTS");
    BKASSERT_TEXT(b < MAX_CACHE_ELEMENTS, "*ID2<MAX_CACHE_ELEMENTS");
    const float k1 = SortedElements[a].Key;
    const float k2 = SortedElements[b].Key;
    if (k1 > k2)
        return -1;
    if (k1 == k2)
        return 0;
    return 1;
}

// When the cache is full this returns null and the element is dropped, so callers must check the
// result.
ALPHACACHEELEMENT* PolygonRenderer::AppendAlphaCacheElement(uint8_t kind, uint16_t tex, uint32_t shader, float key)
{
    RenderEngine& e = Engine();
    if (e.AlphaCacheCount >= MAX_CACHE_ELEMENTS)
        return nullptr;
    ALPHACACHEELEMENT& a = AlphaCacheElements[e.AlphaCacheCount++];
    a.Kind = kind;
    a.Texture = tex;
    a.Used = 1;
    a.Shader = shader;
    a.Key = key;
    return &a;
}

void PolygonRenderer::CachePolygonList(uint16_t tex, uint32_t shader)
{
    const POLYGONLIST& l = CurrentPolygonList;
    // The sort key is the z of the list's first projected vertex.
    ALPHACACHEELEMENT* a = AppendAlphaCacheElement(ALPHA_POLYGONLIST, tex, shader, l.ProjectedVertices[0].z);
    if (!a)
        return;
    a->Count = l.Count;
    a->Polygons = l.Polygons;
    a->VertexCount = l.VertexCount;
    a->SourceVertices = l.SourceVertices;
    a->ProjectedVertices = l.ProjectedVertices;
    // The matrix is copied into the element, so later changes to the current list's matrix do not
    // reach it.
    MatrixCopy(a->Matrix, l.Matrix);
    a->MatrixFlag = l.MatrixFlag;
    a->Factor = l.Factor;
}

void PolygonRenderer::FlushAlphaCache()
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    // An empty cache returns before z writing is touched.
    if (e.AlphaCacheCount == 0)
        return;
    AlphaCacheDrawing = 1;
    e.SetZWriteEnable(0);
    const uint16_t count = e.AlphaCacheCount;
    // Only the index array is sorted; the elements stay in place.
    for (uint16_t i = 0; i < count; ++i)
        AlphaCacheOrder[i] = i;
    // This must be set before qsort, because the comparator reads it.
    SortedElements = AlphaCacheElements;
    std::qsort(AlphaCacheOrder, count, sizeof(uint16_t), CompareAlphaCacheElements);
    for (uint16_t i = 0; i < count; ++i) {
        ALPHACACHEELEMENT& a = AlphaCacheElements[AlphaCacheOrder[i]];
        switch (a.Kind) {
        case ALPHA_POLYGONLIST:
            RenderPolygons(a.Count, a.Polygons, a.VertexCount, a.SourceVertices, a.ProjectedVertices, a.Texture,
                           &a.Matrix, a.Factor, a.Shader);
            // The flag is set again after each polygon list, so the next element always starts
            // with it at 1.
            AlphaCacheDrawing = 1;
            break;
        case ALPHA_PARTICLES: RenderParticles(a.ParticleCount, a.Particles, a.Texture, a.Shader); break;
        case ALPHA_SHADERBATCH:
            e.RenderPolygonBatch(a.Buffer, a.Texture, a.Matrix, a.Factor, static_cast<int32_t>(a.Shader), 0);
            break;
        default: break;
        }
        ++AlphaCacheDrawn;
    }
    // The counts are reset so the next frame starts with an empty cache, and z writing is
    // restored.
    AlphaCacheDrawing = 0;
    AlphaCacheDrawn = 0;
    e.AlphaCacheCount = 0;
    e.SetZWriteEnable(1);
}
