// Polygon paths: a projected list of one texture drawn at once, appended to
// the texture's batch buffer or deferred to the alpha cache, by shader type.

#include "engine.h"

#include <cstring>

#include "engine.h"
#include "enginechecks.h"
#include "fx.h"
#include "handle.h"
#include "shadinginfo.h"
#include "triangleblocks.h"
#include "rendrv/init.h"

namespace {

// Depth limits of the deferred types: a list whose first vertex lies beyond
// is neither deferred nor drawn.
constexpr float DROP_DEPTH_NEAR = 250.0f;
constexpr float DROP_DEPTH_ENVMAP = 350.0f;

// Position, rhw and specular come from the projected vertex; colour and texture coordinates come
// from the polygon's own corners.
void WriteTriangle(SCREENVERTEX* out, const BK3DPOLYGON& p, const DUALTEXVERTEX* v)
{
    const int16_t index[3] = {p.P1, p.P2, p.P3};
    const uint32_t color[3] = {p.Color1, p.Color2, p.Color3};
    const float u[3] = {p.U1, p.U2, p.U3};
    const float vv[3] = {p.V1, p.V2, p.V3};
    for (int i = 0; i < 3; ++i) {
        const DUALTEXVERTEX& s = v[index[i]];
        out[i] = SCREENVERTEX{s.x, s.y, s.z, s.rhw, color[i], s.Specular, u[i], vv[i]};
    }
}

}  // namespace

void WritePolygonVertices(SCREENVERTEX* out, const BK3DPOLYGON& polygon, const DUALTEXVERTEX* projected)
{
    WriteTriangle(out, polygon, projected);
}

bool IsTriangleKept(const DUALTEXVERTEX& a, const DUALTEXVERTEX& b, const DUALTEXVERTEX& c)
{
    // Keeps a triangle whose screen winding gives B < A: a (0,0), b (1,0), c (0,1) gives A 1 and B
    // 0. Any other triangle is kept only when its rhw signs differ, with some corners above 0 and
    // some at or below it.
    const float A = (c.y - a.y) * (b.x - a.x);
    const float B = (b.y - a.y) * (c.x - a.x);
    if (B < A)
        return true;
    const bool allFront = a.rhw > 0 && b.rhw > 0 && c.rhw > 0;
    const bool allBack = a.rhw <= 0 && b.rhw <= 0 && c.rhw <= 0;
    return !allFront && !allBack;
}

PolygonRenderer::PolygonRenderer()
{
    std::memset(ParticleQuads, 0, sizeof ParticleQuads);
    std::memset(ReflectionScratch, 0, sizeof ReflectionScratch);
    std::memset(SkyBoxCorners, 0, sizeof SkyBoxCorners);
    std::memset(PostEffectVertices, 0, sizeof PostEffectVertices);
    for (CORONASPRITE& s : CoronaSprites)
        std::memset(s.Corners, 0, sizeof s.Corners);
}

PolygonRenderer::~PolygonRenderer() { EffectConstantsInitialised = 0; }

RenderEngine& PolygonRenderer::Engine() { return static_cast<RenderEngine&>(*this); }

void PolygonRenderer::CheckSceneOpen()
{
    // Only exactly 1 counts as an open scene here.
    if (Engine().SceneInProgress != 1)
        BKERROR("Error in rendering engine!\nStarted rendering without opening a scene!");
}

void PolygonRenderer::DrawScratch(int32_t triangles)
{
    RenderEngine& e = Engine();
    // Every call adds its triangles and one draw call to the frame statistics, even when triangles
    // is 0.
    e.FrameTriangles += triangles;
    e.FrameDrawCalls += 1;
    RenderDriver->DrawScreenVertices(e.ScreenScratch.get(), static_cast<uint32_t>(3 * triangles),
                                     PRIMITIVE_TRIANGLELIST);
}

void PolygonRenderer::SetCurrentPolygonList(int16_t count, const BK3DPOLYGON* polygons, int16_t vertexCount,
                                            const BK3DVERTEX* sourceVertices, DUALTEXVERTEX* projectedVertices,
                                            const BK3DMATRIX* matrix, uint8_t matrixFlag, float factor)
{
    POLYGONLIST& l = CurrentPolygonList;
    l.Count = count;
    l.Polygons = polygons;
    l.VertexCount = vertexCount;
    l.SourceVertices = sourceVertices;
    l.ProjectedVertices = projectedVertices;
    // Without a matrix the list uses identity and flag 1; a given matrix keeps a flag reduced to 0
    // or 1.
    if (matrix) {
        MatrixCopy(l.Matrix, *matrix);
        l.MatrixFlag = matrixFlag ? 1 : 0;
    } else {
        MatrixIdentity(l.Matrix);
        l.MatrixFlag = 1;
    }
    l.Factor = factor;
}

void PolygonRenderer::RenderPolygons(int16_t count, const BK3DPOLYGON* polygons, int16_t vertexCount,
                                     const BK3DVERTEX* sourceVertices, DUALTEXVERTEX* projectedVertices, uint16_t tex,
                                     const BK3DMATRIX* matrix, float factor, uint32_t shader)
{
    RenderEngine& e = Engine();
    BK3DMATRIX world;
    if (matrix)
        MatrixCopy(world, *matrix);
    ToDriverMatrix(SharedRenderStateBlock.World, world);
    CheckSceneOpen();
    if (count <= 0)
        return;
    // A shader of 0 means the texture's own shader type decides the path.
    const uint32_t type = shader != 0 ? shader : static_cast<uint32_t>(e.GetTextureEntry(tex).ShaderType);
    // Batched types go into the texture's batch and are not drawn here; a batched type other than
    // the three named is neither batched nor drawn. This return also leaves AlphaCacheDrawing
    // untouched.
    if (type & SHADER_BATCHED_MASK) {
        if (type == SHADER_DIFFUSE || type == SHADER_ALPHATEST)
            BatchTexturePolygons(0, count, polygons, projectedVertices, tex);
        else if (type == SHADER_ALPHATESTDOUBLESIDE)
            BatchTexturePolygonsNoCull(0, count, polygons, projectedVertices, tex);
        return;
    }
    // States are set now only when the list is drawn now: during the cache flush, or for types
    // that are never deferred.
    if (AlphaCacheDrawing || !(type & SHADER_DEFERRED_MASK))
        e.SetRenderStates(static_cast<int32_t>(shader), tex, 1, 0);
    if (AlphaCacheDrawing)
        e.SetZWriteEnable(0);
    SetCurrentPolygonList(count, polygons, vertexCount, sourceVertices, projectedVertices, matrix,
                          matrix ? static_cast<uint8_t>(IsIdentityMatrix(*matrix)) : 1, factor);
    const float firstDepth = projectedVertices[0].z;
    auto deferOr = [&](float limit, void (PolygonRenderer::*path)()) {
        // The limit is tested against the first projected vertex only: with limit 250, a list
        // whose first z is 300 is dropped even if other vertices are nearer. A limit of 0 disables
        // the test.
        if (limit > 0 && firstDepth > limit)
            return;
        // Outside the flush the list is cached with its texture and shader; during the flush the
        // given path draws it.
        if (!AlphaCacheDrawing)
            CachePolygonList(tex, shader);
        else if (path)
            (this->*path)();
    };
    switch (type) {
    case SHADER_DIFFUSEALPHA:
    case SHADER_SCREENFADE:
    case SHADER_SCREENFADEALPHA: deferOr(DROP_DEPTH_NEAR, &PolygonRenderer::RenderPolygonListCulled); break;
    case SHADER_ENVMAPALPHA:
    case SHADER_SIMPLEENVMAPALPHA: deferOr(DROP_DEPTH_ENVMAP, &PolygonRenderer::RenderEnvMapAlphaList); break;
    case SHADER_SPECULARVERTEXALPHA: deferOr(DROP_DEPTH_NEAR, &PolygonRenderer::RenderSpecularVertexList); break;
    case SHADER_ADDITIVEBLEND:
    case SHADER_ADDITIVEBLENDALPHA: deferOr(0, &PolygonRenderer::RenderPolygonListCulled); break;
    case SHADER_ALPHADOUBLESIDE: deferOr(0, &PolygonRenderer::RenderPolygonListTwoSided); break;
    // These types draw at once, whether or not the cache is flushing.
    case SHADER_ENVMAP:
    case SHADER_SIMPLEENVMAP: RenderEnvMapList(); break;
    case SHADER_SPECULARVERTEX: RenderSpecularVertexList(); break;
    case SHADER_SPECULARMAPPING: RenderSpecularMapList(); break;
    case SHADER_CHROME: RenderChromeList(); break;
    default: break;
    }
    // Every path past the batch branch clears AlphaCacheDrawing and turns depth writing back on,
    // so the flush must set the flag again before each cached list.
    AlphaCacheDrawing = 0;
    e.SetZWriteEnable(1);
}

void PolygonRenderer::RenderPolygonListCulled()
{
    const POLYGONLIST& l = CurrentPolygonList;
    SCREENVERTEX* scratch = Engine().ScreenScratch.get();
    FillTriangleBlocks(
        l,
        [&](const CORNERS& c, int32_t n) {
            WriteTriangle(scratch + 3 * n, c.Polygon, l.ProjectedVertices);
            return true;
        },
        [&](int32_t n, bool) { DrawScratch(n); });
}

void PolygonRenderer::RenderPolygonListTwoSided()
{
    const POLYGONLIST& l = CurrentPolygonList;
    int32_t n = 0;
    // No culling: every polygon is written, flushing in blocks of POLYGON_BLOCK_TRIANGLES and
    // sending the remainder after the loop.
    for (int16_t i = 0; i < l.Count; ++i) {
        WriteTriangle(Engine().ScreenScratch.get() + 3 * n, l.Polygons[i], l.ProjectedVertices);
        if (++n == POLYGON_BLOCK_TRIANGLES) {
            DrawScratch(n);
            n = 0;
        }
    }
    DrawScratch(n);
}
