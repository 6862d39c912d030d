// Lit and reflective polygon paths: specular vertex lighting, specular
// mapping, environment mapping with and without alpha, and chrome, worked out
// per vertex on the processor and drawn with pre-transformed vertices.

#include <cmath>
#include <cstring>

#include "engine.h"
#include "handle.h"
#include "shadinginfo.h"
#include "triangleblocks.h"

namespace {

// Share of the alpha that a sun-facing reflection removes when the list factor is below one; with
// Factor 0.5 and D = 1 the alpha is multiplied by 1 - 0.6 x 0.5 = 0.7.
constexpr float SUN_DIMMING = 0.6f;
constexpr float SUN_DIMMING_EXPONENT = 5.0f;

float Dot(const BK3DVECTOR& a, const BK3DVECTOR& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A zero-length vector comes back unchanged, so callers get the zero vector rather than a division
// by zero.
BK3DVECTOR Normalised(const BK3DVECTOR& v)
{
    const float len = std::sqrt(Dot(v, v));
    return len > 0 ? BK3DVECTOR(v.x / len, v.y / len, v.z / len) : v;
}

// The list's space: the camera position in it, and the turn that takes
// reflection vectors back out of it.
struct LISTSPACE {
    BK3DVECTOR Camera;
    BK3DMATRIX Back;
    BK3DMATRIX Turn;  // the list matrix without its translation
};

// Moves the camera into the list's space through the list matrix, and inverts only its rotation
// part, so that Back turns directions without adding any translation.
LISTSPACE ListSpace(RenderEngine& e, const POLYGONLIST& l)
{
    LISTSPACE s;
    s.Camera = *e.Camera.GetCameraPosition();
    MatrixTransformPoint(l.Matrix, s.Camera);
    MatrixCopy(s.Turn, l.Matrix);
    MatrixClearTranslation(s.Turn);
    MatrixInverse(s.Back, s.Turn);
    return s;
}

BK3DVECTOR Normal(const BK3DVERTEX& v) { return BK3DVECTOR(v.nx, v.ny, v.nz); }

// Unit vector from the vertex towards the camera, both in list space; a vertex exactly at the
// camera gives the zero vector.
BK3DVECTOR ViewVector(const LISTSPACE& s, const BK3DVERTEX& v)
{
    return Normalised(BK3DVECTOR(s.Camera.x - v.x, s.Camera.y - v.y, s.Camera.z - v.z));
}

// Computes V - 2(V.n)n, which mirrors V in the plane of n only when n has unit length; V = (0,0,1)
// with n = (0,0,1) gives (0,0,-1).
BK3DVECTOR Reflection(const BK3DVECTOR& V, const BK3DVECTOR& n)
{
    const float k = 2 * Dot(V, n);
    return BK3DVECTOR(V.x - k * n.x, V.y - k * n.y, V.z - k * n.z);
}

// The Fresnel value before its clamp, times 255.
float FresnelValue(const REFLECTIONMAPPARAMETERS& r, const BK3DVECTOR& V, const BK3DVECTOR& n)
{
    // V.n is clamped to at most zero, so 1 + e lies in [0,1] for unit vectors and every positive
    // dot product gives the full value f = 1 before the MaxStrength cap.
    float e = Dot(V, n);
    if (e > 0)
        e = 0;
    // Example: e = -0.5 with FresnelExponent 2 gives f = 0.25, and the result is (StrengthRange x
    // 0.25 + MinStrength) x 255.
    float f = std::pow(1 + e, r.FresnelExponent);
    if (f > r.MaxStrength)
        f = r.MaxStrength;
    return (r.StrengthRange * f + r.MinStrength) * 255.0f;
}

// Puts a 0..255 value into the top byte of a colour word; values above 255 are clamped first, so
// 128.7 becomes 0x80000000 and 300 becomes 0xFF000000.
uint32_t AlphaWord(float a)
{
    if (a > 255.0f)
        a = 255.0f;
    return (static_cast<uint32_t>(static_cast<int32_t>(a)) & 0xFF) << 24;
}

// Reflections pointing into +z use the front half of the map, all others the back half with u
// mirrored, so R.x runs in opposite directions on the two halves; v ignores the split.
void SplitMapping(const REFLECTIONMAPPARAMETERS& r, const BK3DVECTOR& R, float& u, float& v)
{
    u = R.z > 0 ? r.ScaleU * R.x + r.FrontCentreU : r.BackCentreU - r.ScaleU * R.x;
    v = r.ScaleV * R.y + r.CentreV;
}

// The reflection of the view vector V at the vertex, turned out of the list's space.
BK3DVECTOR TurnedReflection(const LISTSPACE& s, const BK3DVECTOR& V, const BK3DVERTEX& sv)
{
    // Back holds no translation, so passing the direction through the point transform only rotates
    // it.
    BK3DVECTOR R = Reflection(V, Normal(sv));
    MatrixTransformPoint(s.Back, R);
    return R;
}

}  // namespace

// The corner alone on its side of the split moves to the other half-map.
void SeamCorrection(float& u1, float& u2, float& u3, float split, float mirror)
{
    // Each branch finds the one corner whose side of split differs from the other two and mirrors
    // it; with split 0.5 and mirror 1.0, u = (0.6, 0.7, 0.2) leaves u1 and u2 and turns u3 into
    // 0.8.
    if (u1 >= split) {
        if (u2 > split) {
            if (u3 < split)
                u3 = mirror - u3;
        } else if (u3 >= split) {
            u2 = mirror - u2;
        } else {
            u1 = mirror - u1;
        }
    } else {
        if (u2 < split) {
            if (u3 > split)
                u3 = mirror - u3;
        } else if (u3 <= split) {
            u2 = mirror - u2;
        } else {
            u1 = mirror - u1;
        }
    }
}

// Draws the first 3 x triangles vertices of ReflectionScratch as one triangle list and adds them
// to the frame's triangle and draw-call counters.
void PolygonRenderer::DrawReflectionScratch(int32_t triangles)
{
    RenderEngine& e = Engine();
    e.FrameTriangles += triangles;
    e.FrameDrawCalls += 1;
    RenderDriver->DrawVertices(ReflectionScratch, static_cast<uint32_t>(3 * triangles), PRIMITIVE_TRIANGLELIST);
}

// Draws the list once with RenderPolygonListCulled, then builds a second set of screen triangles
// whose colour is the sun colour with a per-corner specular alpha, drawn block by block through
// DrawScratch.
void PolygonRenderer::RenderSpecularVertexList()
{
    RenderEngine& e = Engine();
    const POLYGONLIST& l = CurrentPolygonList;
    const uint16_t t = e.CurrentPass.Stage[0].Texture;
    const float power = e.CurrentShaderParams[1];
    // Peak alpha before the 255 clamp, so shader parameter 0 and the list factor both scale the
    // highlight linearly.
    const float strength = e.CurrentShaderParams[0] * 255.0f * l.Factor;
    RenderPolygonListCulled();
    e.SetRenderStates(0, t, 1, 1);
    const LISTSPACE s = ListSpace(e, l);
    BK3DVECTOR L = e.SunData.Direction;
    // The sun direction is only rotated into list space, to match the view vectors and normals it
    // is combined with.
    MatrixTransformPoint(s.Turn, L);
    // Only the RGB part of the sun colour is kept; the top byte is filled with each corner's
    // alpha.
    const uint32_t K = e.SunData.Color & 0xFFFFFF;
    SCREENVERTEX* scratch = e.ScreenScratch.get();
    const DUALTEXVERTEX* pv = l.ProjectedVertices;
    FillTriangleBlocks(
        l,
        [&](const CORNERS& c, int32_t n) {
            const uint32_t shade[3] = {c.Polygon.Shade1, c.Polygon.Shade2, c.Polygon.Shade3};
            uint32_t alpha[3] = {0, 0, 0};
            for (int k = 0; k < 3; ++k) {
                // Corners whose shade has bit 0x80 set keep alpha 0 and get no highlight.
                if (shade[k] & 0x80)
                    continue;
                const BK3DVERTEX& sv = l.SourceVertices[c.Index[k]];
                const BK3DVECTOR V = ViewVector(s, sv);
                // Half vector between view and light; the sign of -H.N below decides whether the
                // corner faces the highlight.
                const BK3DVECTOR H = Normalised(BK3DVECTOR(V.x + L.x, V.y + L.y, V.z + L.z));
                // Polygon type 0 uses the face normal for all three corners, any other type uses
                // the vertex normal.
                const BK3DVECTOR N = c.Polygon.Type == 0 ? c.Polygon.Normal : Normal(sv);
                const float d = -Dot(H, N);
                if (d < 0)
                    continue;
                // Example: d = 0.9 with power 8 gives about 0.43, times strength; results of 255
                // or more saturate to 255.
                const float x = std::pow(d, power) * strength;
                alpha[k] = x < 255.0f ? static_cast<uint32_t>(static_cast<int32_t>(x)) : 255u;
            }
            // A triangle with no highlight at any corner returns false, and no vertices are
            // written for it.
            if (alpha[0] == 0 && alpha[1] == 0 && alpha[2] == 0)
                return false;
            for (int k = 0; k < 3; ++k) {
                const DUALTEXVERTEX& q = pv[c.Index[k]];
                scratch[3 * n + k] =
                    SCREENVERTEX{q.x, q.y, q.z, q.rhw, (alpha[k] << 24) + K, SCREEN_SPECULAR, c.U[k], c.V[k]};
            }
            return true;
        },
        [&](int32_t n, bool) { DrawScratch(n); });
}

// Draws the culled list, then redraws it with the reflection mapping as second texture coordinates
// and an opaque white colour.
void PolygonRenderer::RenderSpecularMapList()
{
    RenderEngine& e = Engine();
    const POLYGONLIST& l = CurrentPolygonList;
    const uint16_t t = e.CurrentPass.Stage[0].Texture;
    RenderPolygonListCulled();
    e.SetRenderStates(0, t, 1, 1);
    const LISTSPACE s = ListSpace(e, l);
    const REFLECTIONMAPPARAMETERS& r = e.ReflectionMapParameters;
    // VertexDone is cleared for every vertex of the list before ForNewCorners consults it, so each
    // list starts with no vertices marked.
    std::memset(VertexDone, 0, static_cast<size_t>(l.VertexCount));
    DUALTEXVERTEX* pv = l.ProjectedVertices;
    FillTriangleBlocks(
        l,
        [&](const CORNERS& c, int32_t n) {
            ForNewCorners(c, l, VertexDone, [&](int16_t vi, const BK3DVERTEX& sv) {
                // The mapping is stored in the list's projected vertices, and the corner loop
                // below reads it from there.
                SplitMapping(r, TurnedReflection(s, ViewVector(s, sv), sv), pv[vi].u2, pv[vi].v2);
            });
            // The highlight map is drawn as it is: opaque white carries it unchanged.
            for (int k = 0; k < 3; ++k) {
                const DUALTEXVERTEX& q = pv[c.Index[k]];
                ReflectionScratch[3 * n + k] =
                    DUALTEXVERTEX{q.x, q.y, q.z, q.rhw, 0xFFFFFFFF, SCREEN_SPECULAR, c.U[k], c.V[k], q.u2, q.v2};
            }
            return true;
        },
        [&](int32_t n, bool) { DrawReflectionScratch(n); });
}

// Draws the list with the reflection in the second coordinates and a Fresnel alpha, and for shader
// types other than SHADER_SIMPLEENVMAP follows each block with a glare pass over the same
// vertices.
void PolygonRenderer::RenderEnvMapList()
{
    RenderEngine& e = Engine();
    const POLYGONLIST& l = CurrentPolygonList;
    const uint16_t t = e.CurrentPass.Stage[0].Texture;
    const bool glare = e.CurrentShaderType != SHADER_SIMPLEENVMAP;
    const LISTSPACE s = ListSpace(e, l);
    const REFLECTIONMAPPARAMETERS& r = e.ReflectionMapParameters;
    std::memset(VertexDone, 0, static_cast<size_t>(l.VertexCount));
    // After each block the glare pass runs with other render states, and the states used for the
    // reflection are put back unless this was the last block.
    auto draw = [&](int32_t n, bool last) {
        DrawReflectionScratch(n);
        if (!glare)
            return;
        e.SetRenderStates(0, t, 1, 1);
        RenderEnvMapGlarePass(3 * n, l.Factor);
        if (!last)
            e.SetRenderStates(0, t, 1, 0);
    };
    DUALTEXVERTEX* pv = l.ProjectedVertices;
    FillTriangleBlocks(
        l,
        [&](const CORNERS& c, int32_t n) {
            ForNewCorners(c, l, VertexDone, [&](int16_t vi, const BK3DVERTEX& sv) {
                const BK3DVECTOR V = ViewVector(s, sv);
                const BK3DVECTOR R = TurnedReflection(s, V, sv);
                // Only the front-half mapping is used here, with no back half and no seam
                // correction.
                pv[vi].u2 = r.ScaleU * R.x + r.FrontCentreU;
                pv[vi].v2 = r.ScaleV * R.y + r.CentreV;
                // The alpha is kept per vertex in VertexAlpha so corners shared by later triangles
                // reuse it.
                VertexAlpha[vi] = AlphaWord(FresnelValue(r, V, Normal(sv)));
            });
            for (int k = 0; k < 3; ++k) {
                const int16_t vi = c.Index[k];
                const DUALTEXVERTEX& q = pv[vi];
                ReflectionScratch[3 * n + k] =
                    DUALTEXVERTEX{q.x,        q.y,    q.z,    q.rhw, (c.Color[k] & 0xFFFFFF) + VertexAlpha[vi],
                                  q.Specular, c.U[k], c.V[k], q.u2,  q.v2};
            }
            return true;
        },
        draw);
}

// n counts vertices, not triangles; the glare coordinates are derived from the second coordinates
// already in ReflectionScratch and overwrite its first coordinates and colour in place.
void PolygonRenderer::RenderEnvMapGlarePass(int32_t n, float factor)
{
    RenderEngine& e = Engine();
    const REFLECTIONMAPPARAMETERS& r = e.ReflectionMapParameters;
    // Example: factor 1.0 and MaxStrength 0.5 give g = 127 and a grey of 0x7F7F7F; values outside
    // 0..255 are clamped.
    int32_t g = static_cast<int32_t>(factor * 255.0f * r.MaxStrength);
    if (g > 255)
        g = 255;
    const uint32_t grey = static_cast<uint32_t>(g < 0 ? 0 : g) * 0x010101u;
    for (int32_t i = 0; i < n; ++i) {
        DUALTEXVERTEX& q = ReflectionScratch[i];
        // Divides out ScaleU and ScaleV, then applies the glare scale and offset to the result.
        q.u = (q.u2 - r.SplitU) / r.ScaleU * r.GlareScaleU + r.GlareOffsetU;
        q.v = (q.v2 - r.CentreV) / r.ScaleV * r.GlareScaleV + r.GlareOffsetV;
        q.Diffuse = grey;
    }
    e.FrameTriangles += n / 3;
    e.FrameDrawCalls += 1;
    RenderDriver->DrawVertices(ReflectionScratch, static_cast<uint32_t>(n), PRIMITIVE_TRIANGLELIST);
}

// Draws the culled list, then a reflection layer whose colour is only the Fresnel alpha, dimmed
// near the sun when the list factor is below one.
void PolygonRenderer::RenderEnvMapAlphaList()
{
    RenderEngine& e = Engine();
    const POLYGONLIST& l = CurrentPolygonList;
    const uint16_t t = e.CurrentPass.Stage[0].Texture;
    RenderPolygonListCulled();
    e.SetRenderStates(0, t, 1, 1);
    const LISTSPACE s = ListSpace(e, l);
    const REFLECTIONMAPPARAMETERS& r = e.ReflectionMapParameters;
    DUALTEXVERTEX* pv = l.ProjectedVertices;
    BK3DVECTOR sun = e.SunDirection;
    // The sun direction is rotated into list space, where the reflection vector for the dimming
    // test is computed without being turned back.
    MatrixTransformPoint(s.Turn, sun);
    std::memset(VertexDone, 0, static_cast<size_t>(l.VertexCount));
    FillTriangleBlocks(
        l,
        [&](const CORNERS& c, int32_t n) {
            ForNewCorners(c, l, VertexDone, [&](int16_t vi, const BK3DVERTEX& sv) {
                const BK3DVECTOR V = ViewVector(s, sv);
                SplitMapping(r, TurnedReflection(s, V, sv), pv[vi].u2, pv[vi].v2);
                float a = FresnelValue(r, V, Normal(sv));
                // At a factor of one or more, or when the reflection points away from the sun (D
                // of zero or less), the Fresnel alpha is used unchanged.
                if (l.Factor < 1.0f) {
                    const float D = Dot(sun, Reflection(V, Normal(sv)));
                    if (D > 0)
                        a *= 1 - SUN_DIMMING * (1 - l.Factor) * std::pow(D, SUN_DIMMING_EXPONENT);
                }
                VertexAlpha[vi] = AlphaWord(a);
            });
            float u[3] = {pv[c.Index[0]].u2, pv[c.Index[1]].u2, pv[c.Index[2]].u2};
            // The seam-corrected u goes into the first coordinates, while the second keep the
            // uncorrected u2; the colour word carries alpha only, with RGB zero.
            SeamCorrection(u[0], u[1], u[2], r.SplitU, r.MirrorU);
            for (int k = 0; k < 3; ++k) {
                const int16_t vi = c.Index[k];
                const DUALTEXVERTEX& q = pv[vi];
                ReflectionScratch[3 * n + k] =
                    DUALTEXVERTEX{q.x, q.y, q.z, q.rhw, VertexAlpha[vi], q.Specular, u[k], q.v2, q.u2, q.v2};
            }
            return true;
        },
        [&](int32_t n, bool) { DrawReflectionScratch(n); });
}

// Draws a chrome layer whose alpha comes from shader parameter 0 and whose RGB is the corner
// colour, with the seam-corrected reflection mapping in the second coordinates.
void PolygonRenderer::RenderChromeList()
{
    RenderEngine& e = Engine();
    const POLYGONLIST& l = CurrentPolygonList;
    const LISTSPACE s = ListSpace(e, l);
    const REFLECTIONMAPPARAMETERS& r = e.ReflectionMapParameters;
    // Example: parameter 0.5 gives 127, so chrome = 0x7F000000; only the low byte of the integer
    // is kept.
    const uint32_t chrome = (static_cast<uint32_t>(static_cast<int32_t>(e.CurrentShaderParams[0] * 255.0f)) & 0xFF)
                            << 24;
    std::memset(VertexDone, 0, static_cast<size_t>(l.VertexCount));
    DUALTEXVERTEX* pv = l.ProjectedVertices;
    FillTriangleBlocks(
        l,
        [&](const CORNERS& c, int32_t n) {
            ForNewCorners(c, l, VertexDone, [&](int16_t vi, const BK3DVERTEX& sv) {
                SplitMapping(r, TurnedReflection(s, ViewVector(s, sv), sv), pv[vi].u2, pv[vi].v2);
            });
            float u2[3] = {pv[c.Index[0]].u2, pv[c.Index[1]].u2, pv[c.Index[2]].u2};
            SeamCorrection(u2[0], u2[1], u2[2], r.SplitU, r.MirrorU);
            for (int k = 0; k < 3; ++k) {
                const DUALTEXVERTEX& q = pv[c.Index[k]];
                ReflectionScratch[3 * n + k] = DUALTEXVERTEX{
                    q.x, q.y, q.z, q.rhw, chrome + (c.Color[k] & 0xFFFFFF), q.Specular, c.U[k], c.V[k], u2[k], q.v2};
            }
            return true;
        },
        [&](int32_t n, bool) { DrawReflectionScratch(n); });
}
