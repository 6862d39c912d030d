#pragma once
// The renderer's 3D paths over the open frame: projected polygon lists of one
// texture (drawn at once, batched per texture or deferred), the alpha cache
// that draws translucent requests far first after the opaque scene, particle
// systems as camera-facing quads, the sky box, corona and lens-flare sprites
// and the post effect. Everything is a fixed member of the engine object;
// nothing is allocated per draw. Included by engine.h after the vertex records.

#include <cstdint>
#include <vector>

#include "bkstring.h"
#include "matrix.h"
#include "polygon.h"
#include "rendrv/rendrvinterface.h"

class RenderEngine;
struct BK3DLIGHT;
struct PARTICLE;

constexpr int MAX_CACHE_ELEMENTS = 8192;
constexpr int POLYGON_BLOCK_TRIANGLES = 512;
constexpr int TEXTURE_BATCH_TRIANGLES = 256;
constexpr int MAX_PARTICLES_PER_CALL = 512;
constexpr int MAX_CORONA_SPRITES = 127;
constexpr int NUM_LENSFLARE_ELEMENTS = 11;
constexpr int NUM_SKYBOX_CORNERS = 8;
constexpr int NUM_SKYBOX_DRAWN = 10;      // four sides and the top; the bottom pair stays in the table
constexpr int MAX_LIST_VERTICES = 32768;  // per-vertex scratch of the lit and reflective paths

// Shader types deferred to the alpha cache by the polygon paths and by batches.
constexpr uint32_t SHADER_DEFERRED_MASK = 0x1E62A;
constexpr uint32_t SHADER_QUEUED_BATCH_MASK = 0x1E62A;

// The three screen vertices of a projected triangle: position, rhw and
// specular of the projected corners, the polygon's corner colours and u, v.
void WritePolygonVertices(SCREENVERTEX* out, const BK3DPOLYGON& polygon, const DUALTEXVERTEX* projected);

// Moves the corner alone on its side of the split u to the other half-map.
void SeamCorrection(float& u1, float& u2, float& u3, float split, float mirror);

// Culling rule of projected triangles: kept when facing the camera or when it
// crosses the camera plane.
bool IsTriangleKept(const DUALTEXVERTEX& a, const DUALTEXVERTEX& b, const DUALTEXVERTEX& c);

// The list being drawn: the paths read it without parameters.
struct POLYGONLIST {
    int16_t Count = 0;
    const BK3DPOLYGON* Polygons = nullptr;
    int16_t VertexCount = 0;
    const BK3DVERTEX* SourceVertices = nullptr;
    DUALTEXVERTEX* ProjectedVertices = nullptr;
    BK3DMATRIX Matrix;
    uint8_t MatrixFlag = 1;
    float Factor = 1.0f;
};

constexpr uint8_t ALPHA_POLYGONLIST = 0;
constexpr uint8_t ALPHA_PARTICLES = 1;
constexpr uint8_t ALPHA_SHADERBATCH = 2;

// One queued translucent request.
struct ALPHACACHEELEMENT {
    uint8_t Kind = 0;
    uint16_t Texture = 0;
    uint8_t Used = 0;
    uint32_t Shader = 0;
    float Key = 0;
    int16_t Count = 0;
    const BK3DPOLYGON* Polygons = nullptr;
    int16_t VertexCount = 0;
    const BK3DVERTEX* SourceVertices = nullptr;
    DUALTEXVERTEX* ProjectedVertices = nullptr;
    BK3DMATRIX Matrix;
    uint8_t MatrixFlag = 1;
    float Factor = 0;
    int16_t ParticleCount = 0;
    PARTICLE* Particles = nullptr;
    DriverBuffer* Buffer = nullptr;
};

// qsort comparison over alpha-cache element numbers: the farther first.
int CompareAlphaCacheElements(const void* ID1, const void* ID2);

struct CORONASPRITE {
    DUALTEXVERTEX Corners[4];
    uint16_t Texture = 0;
    uint8_t Frame = 1;
};

class PolygonRenderer {
public:
    PolygonRenderer();
    // Forgets the effect constant sets: their handles belong to this engine's effects.
    ~PolygonRenderer();
    PolygonRenderer(const PolygonRenderer&) = delete;
    PolygonRenderer& operator=(const PolygonRenderer&) = delete;

    // Polygon paths.
    void RenderPolygons(int16_t count, const BK3DPOLYGON* polygons, int16_t vertexCount,
                        const BK3DVERTEX* sourceVertices, DUALTEXVERTEX* projectedVertices, uint16_t tex,
                        const BK3DMATRIX* matrix, float factor, uint32_t shader);
    void SetCurrentPolygonList(int16_t count, const BK3DPOLYGON* polygons, int16_t vertexCount,
                               const BK3DVERTEX* sourceVertices, DUALTEXVERTEX* projectedVertices,
                               const BK3DMATRIX* matrix, uint8_t matrixFlag, float factor);
    void RenderPolygonListCulled();
    void RenderPolygonListTwoSided();

    // Lit and reflective paths over the current polygon list.
    void RenderSpecularVertexList();
    void RenderSpecularMapList();
    void RenderEnvMapList();
    void RenderEnvMapAlphaList();
    void RenderChromeList();
    void RenderEnvMapGlarePass(int32_t n, float factor);

    // 2D polygons and the specular highlight over projected vertices.
    void RenderPolygons2D(int16_t count, const BK3DPOLYGON* polygons, const DUALTEXVERTEX* projectedVertices,
                          uint16_t tex, int32_t shader, uint32_t color, uint8_t useCornerColors);
    void RenderSpecularHighlight(const float* matrix, const BK3DVECTOR* origin, const BK3DVECTOR* baseDirection,
                                 uint32_t color, float intensity, float viewWeight, int16_t count,
                                 const BK3DPOLYGON* polygons, int16_t vertexCount, const BK3DVERTEX* sourceVertices,
                                 DUALTEXVERTEX* projectedVertices, const float* strength);

    // Texture batches.
    void BatchTexturePolygons(uint8_t flush, int16_t count, const BK3DPOLYGON* polygons,
                              const DUALTEXVERTEX* projectedVertices, uint16_t tex);
    void BatchTexturePolygonsNoCull(uint8_t flush, int16_t count, const BK3DPOLYGON* polygons,
                                    const DUALTEXVERTEX* projectedVertices, uint16_t tex);
    void FlushTextureBatches();
    bool IsAlphaShaderTexture(uint16_t tex);

    // Alpha cache.
    void CachePolygonList(uint16_t tex, uint32_t shader);
    // The element to fill, or null when the cache is full.
    ALPHACACHEELEMENT* AppendAlphaCacheElement(uint8_t kind, uint16_t tex, uint32_t shader, float key);
    void FlushAlphaCache();

    // Particles.
    void RenderParticles(int16_t count, PARTICLE* particles, uint16_t tex, uint32_t blend);

    // Sky box.
    void RenderSkyBox();

    // Corona sprites.
    void RenderLightCorona(const BK3DLIGHT& light, const float* matrix);
    void RenderCoronaSprite(const BK3DVERTEX& point, float intensity, float widthFactor, float heightFactor);
    void FlushCoronaSprites();
    void InitLensFlareElements();

    // Post effect and fade.
    void RenderPostEffect();
    void RenderFade(float position);

    // Screen: a scaled, gamma-corrected copy of a rectangle of the frame
    // (640 x 480 coordinates) as width x height pixels 0x00RRGGBB, top row
    // first; and a video file played between frames.
    void GrabScreenImage(float width, float height, float x1, float y1, float x2, float y2, std::vector<uint32_t>& out);
    void PlayVideo(const String& name);

    // The presets of the renderer's own buffers (part of InitRenderBuffers).
    void InitPolygonRenderBuffers();

    POLYGONLIST CurrentPolygonList;

    DUALTEXVERTEX ReflectionScratch[3 * POLYGON_BLOCK_TRIANGLES];
    uint8_t VertexDone[MAX_LIST_VERTICES] = {};
    uint32_t VertexAlpha[MAX_LIST_VERTICES] = {};

    ALPHACACHEELEMENT AlphaCacheElements[MAX_CACHE_ELEMENTS];
    uint16_t AlphaCacheOrder[MAX_CACHE_ELEMENTS] = {};
    uint8_t AlphaCacheDrawing = 0;
    uint16_t AlphaCacheDrawn = 0;

    SCREENVERTEX ParticleQuads[MAX_PARTICLES_PER_CALL * 6];

    // The sky box's corners in world space and the driver buffer of its drawn
    // triangles (made at the first draw, released when the engine stops).
    BK3DVERTEX SkyBoxCorners[NUM_SKYBOX_CORNERS];
    DriverBuffer* SkyBoxBuffer = nullptr;

    CORONASPRITE CoronaSprites[MAX_CORONA_SPRITES];
    uint32_t FlareColors[NUM_LENSFLARE_ELEMENTS] = {};
    float FlareSizes[NUM_LENSFLARE_ELEMENTS] = {};
    float FlarePositions[NUM_LENSFLARE_ELEMENTS] = {};

    RASTERSTATE PostEffectBlock;
    bool PostEffectBlockBuilt = false;
    EffectHandle SC_FrameBuffer = nullptr;
    EffectHandle SC_PixelWidth = nullptr;
    EffectHandle SC_PixelHeight = nullptr;
    bool PostEffectHandlesFetched = false;
    SCREENVERTEX PostEffectVertices[30];

private:
    RenderEngine& Engine();
    void CheckSceneOpen();
    void DrawScratch(int32_t triangles);
    void DrawReflectionScratch(int32_t triangles);
    CORONASPRITE* QueueSprite(float cx, float cy, float hw, float hh, float z, float rhw, uint32_t diffuse,
                              uint16_t texture, uint8_t frame);
};
