// 2D polygons laid flat over the picture, and the additive specular
// highlight whose texture coordinates come from the turned vertex normals.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"
#include "shadinginfo.h"

namespace {}  // namespace

// Nothing is changed when count is zero or less; otherwise all triangles are drawn at depth QUAD_Z
// with rhw 1 and depth writes turned off.
void PolygonRenderer::RenderPolygons2D(int16_t count, const BK3DPOLYGON* polygons,
                                       const DUALTEXVERTEX* projectedVertices, uint16_t tex, int32_t shader,
                                       uint32_t color, uint8_t useCornerColors)
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    if (count <= 0)
        return;
    e.SetRenderStates(shader, tex, 1, 0);
    e.SetZWriteEnable(0);
    SCREENVERTEX* scratch = e.ScreenScratch.get();
    int32_t n = 0;
    // Sends the n triangles gathered so far and starts a new block; the final call after the loop
    // sends the remainder, zero vertices when count is an exact multiple of the block size.
    auto draw = [&]() {
        RenderDriver->DrawScreenVertices(scratch, static_cast<uint32_t>(3 * n), PRIMITIVE_TRIANGLELIST);
        n = 0;
    };
    for (int16_t i = 0; i < count; ++i) {
        const BK3DPOLYGON& p = polygons[i];
        const int16_t index[3] = {p.P1, p.P2, p.P3};
        const uint32_t corner[3] = {p.Color1, p.Color2, p.Color3};
        const float u[3] = {p.U1, p.U2, p.U3}, v[3] = {p.V1, p.V2, p.V3};
        for (int k = 0; k < 3; ++k) {
            const DUALTEXVERTEX& q = projectedVertices[index[k]];
            // useCornerColors picks each polygon's three corner colours; otherwise every vertex
            // gets the single colour.
            scratch[3 * n + k] =
                SCREENVERTEX{q.x, q.y, QUAD_Z, 1.0f, useCornerColors ? corner[k] : color, SCREEN_SPECULAR, u[k], v[k]};
        }
        if (++n == POLYGON_BLOCK_TRIANGLES)
            draw();
    }
    draw();
}

// Draws an additive highlight whose second texture coordinates come from each vertex normal turned
// by the inverted matrix and a yaw and pitch derived from the base direction and the view.
void PolygonRenderer::RenderSpecularHighlight(const float* matrix, const BK3DVECTOR* origin,
                                              const BK3DVECTOR* baseDirection, uint32_t color, float intensity,
                                              float viewWeight, int16_t count, const BK3DPOLYGON* polygons,
                                              int16_t vertexCount, const BK3DVERTEX* sourceVertices,
                                              DUALTEXVERTEX* projectedVertices, const float* strength)
{
    RenderEngine& e = Engine();
    // The strength parameter must be null.
    BKASSERT_TEXT(strength == nullptr, "strength == NULL");
    CheckSceneOpen();
    if (count <= 0)
        return;
    const uint32_t c = e.GammaCorrectColor(color);
    // Below 0 a channel is dark, above 255 it saturates.
    auto channel = [&](int shift) {
        const float v = static_cast<float>((c >> shift) & 0xFF) * intensity;
        return static_cast<uint32_t>(std::clamp(v, 0.0f, 255.0f));
    };
    // Example: channel 200 with intensity 1.5 gives 300, clamped to 255; a negative intensity
    // gives 0.
    const uint32_t device =
        (std::min(channel(16), 255u) << 16) | (std::min(channel(8), 255u) << 8) | std::min(channel(0), 255u);

    const BK3DVECTOR* p = e.Camera.GetCameraPosition();
    BK3DVECTOR V(p->x - origin->x, p->y - origin->y, p->z - origin->z);
    const float len = std::sqrt(V.x * V.x + V.y * V.y + V.z * V.z);
    if (len > 0)
        V = BK3DVECTOR(V.x / len, V.y / len, V.z / len);  // camera at the origin: the base direction alone
    else
        V = BK3DVECTOR(0, 0, 0);
    // q mixes the base direction with the unit view direction from the origin, weighted by
    // viewWeight.
    const BK3DVECTOR q(baseDirection->x + viewWeight * V.x, baseDirection->y + viewWeight * V.y,
                       baseDirection->z + viewWeight * V.z);

    e.SetRenderStates(SHADER_ADDITIVEBLEND, e.SpecularTexture, 1, 0);
    float yaw;
    // Angles use 256 units per full turn; when q.x is zero the yaw is set directly to a quarter
    // (64) or three quarters (192).
    if (q.x == 0.0f)
        yaw = q.z > 0 ? 64.0f : 192.0f;
    else
        yaw = std::atan2(q.z, q.x) / FULL_TURN_RADIANS * 256.0f;
    // Example: q = (1,0,0) gives yaw 0 + 192 = 192 and pitch 0.
    yaw += 192.0f;
    const float pitch = std::atan2(q.y, std::sqrt(q.z * q.z + q.x * q.x)) / FULL_TURN_RADIANS * 256.0f;
    BK3DMATRIX T, turn;
    // Inverting the matrix and dropping its translation leaves a rotation for normals, which the
    // yaw and then the pitch rotation follow.
    MatrixInverse(T, matrix);
    MatrixClearTranslation(T);
    MatrixRotationY(turn, yaw);
    MatrixMultiply(T, turn);
    MatrixRotationX(turn, pitch);
    MatrixMultiply(T, turn);

    // VertexDone is cleared only for a positive vertex count.
    if (vertexCount > 0)
        std::memset(VertexDone, 0, static_cast<size_t>(vertexCount));
    SCREENVERTEX* scratch = e.ScreenScratch.get();
    // In any mode other than ENVMAP_SIMPLE each block is drawn twice, adding the highlight twice.
    const bool twice = e.GetEnvMapMode() != ENVMAP_SIMPLE;
    int32_t n = 0;
    auto draw = [&]() {
        for (int k = 0; k < (twice ? 2 : 1); ++k)
            RenderDriver->DrawScreenVertices(scratch, static_cast<uint32_t>(3 * n), PRIMITIVE_TRIANGLELIST);
        n = 0;
    };
    for (int16_t i = 0; i < count; ++i) {
        const BK3DPOLYGON& poly = polygons[i];
        const DUALTEXVERTEX& a = projectedVertices[poly.P1];
        const DUALTEXVERTEX& b = projectedVertices[poly.P2];
        const DUALTEXVERTEX& d = projectedVertices[poly.P3];
        // A and B compare the two screen-space edge products; the triangle is drawn when B < A or
        // any corner has rhw of zero or less, and skipped otherwise.
        const float A = (d.y - a.y) * (b.x - a.x), B = (b.y - a.y) * (d.x - a.x);
        if (!(B < A || a.rhw <= 0 || b.rhw <= 0 || d.rhw <= 0))
            continue;
        const int16_t index[3] = {poly.P1, poly.P2, poly.P3};
        for (int k = 0; k < 3; ++k) {
            const int16_t vi = index[k];
            DUALTEXVERTEX& pv = projectedVertices[vi];
            if (!VertexDone[vi]) {
                const BK3DVERTEX& sv = sourceVertices[vi];
                BK3DVECTOR normal(sv.nx, sv.ny, sv.nz);
                MatrixTransformPoint(T, normal);
                // Maps normal x and y from [-0.5, 0.5] onto [0, 1] of the highlight texture; x =
                // 0.3 gives u2 = 0.8, and larger values clamp at 1.
                pv.u2 = std::clamp(normal.x + 0.5f, 0.0f, 1.0f);
                pv.v2 = std::clamp(normal.y + 0.5f, 0.0f, 1.0f);
                // The result is written back into the caller's projected vertices and marked, so
                // shared vertices are turned only once per call.
                VertexDone[vi] = 1;
            }
            scratch[3 * n + k] = SCREENVERTEX{pv.x, pv.y, pv.z, pv.rhw, device, pv.Specular, pv.u2, pv.v2};
        }
        if (++n == POLYGON_BLOCK_TRIANGLES)
            draw();
    }
    draw();
}
