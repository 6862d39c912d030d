// Texture batches: opaque and alpha-tested projected triangles gathered per
// texture and drawn 256 at a time, and what is left at the end of the world.

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "shadinginfo.h"

namespace {

// Counts the batch's triangles and one draw call into the frame totals, draws three vertices per
// stored triangle from the batch's own memory, then empties the batch so the next triangle is
// written at the front.
void DrawBatch(RenderEngine& e, TEXTUREBATCH& b)
{
    e.FrameTriangles += b.Count;
    e.FrameDrawCalls += 1;
    RenderDriver->DrawScreenVertices(b.Vertices, 3u * b.Count, PRIMITIVE_TRIANGLELIST);
    b.Count = 0;
}

}  // namespace

// With flush set, the other arguments are ignored and only a non-empty batch is drawn. Otherwise
// each polygon that IsTriangleKept accepts is appended, and a full batch is drawn at once. Render
// states are set first on both paths, so any draw here uses this texture's states.
void PolygonRenderer::BatchTexturePolygons(uint8_t flush, int16_t count, const BK3DPOLYGON* polygons,
                                           const DUALTEXVERTEX* projectedVertices, uint16_t tex)
{
    RenderEngine& e = Engine();
    SHADERTEXTURE& entry = e.GetTextureEntry(tex);
    BKASSERT_TEXT(entry.IsBatched && entry.BatchBuffer, "Texture[tex].IsBatched");
    TEXTUREBATCH& b = *entry.BatchBuffer;
    e.SetRenderStates(SHADER_SELECTFROMTEXTURE, tex, 1, 0);
    if (flush) {
        if (b.Count > 0)
            DrawBatch(e, b);
        return;
    }
    for (int16_t i = 0; i < count; ++i) {
        const BK3DPOLYGON& p = polygons[i];
        if (!IsTriangleKept(projectedVertices[p.P1], projectedVertices[p.P2], projectedVertices[p.P3]))
            continue;
        WritePolygonVertices(b.Vertices + 3 * b.Count, p, projectedVertices);
        if (++b.Count == TEXTURE_BATCH_TRIANGLES)
            DrawBatch(e, b);
    }
}

// Appends every polygon without the IsTriangleKept test, and sets render states only when a draw
// can follow: on a flush of a non-empty batch, or when this call will fill the batch.
void PolygonRenderer::BatchTexturePolygonsNoCull(uint8_t flush, int16_t count, const BK3DPOLYGON* polygons,
                                                 const DUALTEXVERTEX* projectedVertices, uint16_t tex)
{
    RenderEngine& e = Engine();
    SHADERTEXTURE& entry = e.GetTextureEntry(tex);
    BKASSERT_TEXT(entry.IsBatched && entry.BatchBuffer, "Texture[tex].IsBatched");
    TEXTUREBATCH& b = *entry.BatchBuffer;
    if (flush) {
        if (b.Count == 0)
            return;
        e.SetRenderStates(SHADER_SELECTFROMTEXTURE, tex, 1, 0);
        DrawBatch(e, b);
        return;
    }
    // With 256 per batch, 250 stored plus 10 new gives 260, so states are set before the loop; the
    // 256th triangle draws and 4 stay. Exactly reaching capacity (246 + 10) also draws, hence >=.
    if (b.Count + count >= TEXTURE_BATCH_TRIANGLES)
        e.SetRenderStates(SHADER_SELECTFROMTEXTURE, tex, 1, 0);
    for (int16_t i = 0; i < count; ++i) {
        WritePolygonVertices(b.Vertices + 3 * b.Count, polygons[i], projectedVertices);
        if (++b.Count == TEXTURE_BATCH_TRIANGLES)
            DrawBatch(e, b);
    }
}

// Draws what every batched texture has left, inside an open scene and with depth writing on;
// double-sided alpha-test textures go through the no-cull path.
void PolygonRenderer::FlushTextureBatches()
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    e.SetZWriteEnable(1);
    int32_t seen = 0;
    for (int i = 0; i < MAX_BBM_TEXTURES; ++i) {
        const SHADERTEXTURE& entry = e.Texture[i];
        if (!entry.Used)
            continue;
        // Counts used entries, not slots: with NumTextures 3, the fourth used entry ends the walk
        // whatever its index.
        if (++seen > e.NumTextures)
            break;
        if (!entry.IsBatched)
            continue;
        if (entry.ShaderType == SHADER_ALPHATESTDOUBLESIDE)
            BatchTexturePolygonsNoCull(1, 0, nullptr, nullptr, static_cast<uint16_t>(i));
        else
            BatchTexturePolygons(1, 0, nullptr, nullptr, static_cast<uint16_t>(i));
    }
}

// SHADER_ALPHATESTDOUBLESIDE and every type not listed give false.
bool PolygonRenderer::IsAlphaShaderTexture(uint16_t tex)
{
    switch (Engine().GetTextureEntry(tex).ShaderType) {
    case SHADER_DIFFUSEALPHA:
    case SHADER_ENVMAPALPHA:
    case SHADER_SIMPLEENVMAPALPHA:
    case SHADER_ADDITIVEBLENDALPHA:
    case SHADER_ALPHADOUBLESIDE:
    case SHADER_SCREENFADE:
    case SHADER_SCREENFADEALPHA:
    case SHADER_SPECULARVERTEXALPHA: return true;
    default: return false;
    }
}
