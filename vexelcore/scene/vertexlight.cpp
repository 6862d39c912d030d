// Vertex lighting: the sun and ambient colours and the point lights baked
// into polygon corner colours and terrain vertex colours.
#include <algorithm>
#include <cmath>

#include "engine.h"
#include "light.h"
#include "polygon.h"
#include "vecops.h"

// Added to the normal-to-sun dot product, so the sun term stays positive for dots down to -0.2.
constexpr float SUN_OFFSET = 0.2f;
// A shadowed channel becomes pow(c/255, 1.25)*255, which darkens mid tones: 128 becomes about 107.
constexpr float SHADOW_EXPONENT = 1.25f;
constexpr float POINT_LIGHT_GAIN = 2.0f;
// The low seven bits of a polygon corner's shade scale its sun term by shade/127, so 127 gives the
// full term and 0 none.
constexpr float SHADE_MAX = 127.0f;

// Splits 0xRRGGBB into red, green and blue floats in 0–255; the top byte is ignored.
void ColorToFloats(uint32_t c, float out[3])
{
    out[0] = static_cast<float>((c >> 16) & 0xFF);
    out[1] = static_cast<float>((c >> 8) & 0xFF);
    out[2] = static_cast<float>(c & 0xFF);
}

LIGHTINGVALUES CurrentLightingValues()
{
    LIGHTINGVALUES v;
    if (!BKRender)
        return v;
    v.Sun = BKRender->GetSunDirection();  // turned by the set-up's sun angle
    v.LightPower = BKRender->Sun.LightPower;
    v.LightExponent = BKRender->Sun.LightExponent;
    ColorToFloats(BKRender->Sun.Light.Color, v.SunColor);
    ColorToFloats(BKRender->Sun.AmbientSkyColor, v.SkyColor);
    ColorToFloats(BKRender->Sun.AmbientGroundColor, v.GroundColor);
    return v;
}

namespace {

uint32_t PackRGB(uint32_t old, const float rgb[3])
{
    // Each channel is truncated to an integer and its low eight bits are kept; the alpha byte of
    // old is carried over.
    const uint32_t r = static_cast<uint32_t>(rgb[0]) & 0xFF, g = static_cast<uint32_t>(rgb[1]) & 0xFF,
                   b = static_cast<uint32_t>(rgb[2]) & 0xFF;
    return (old & 0xFF000000u) | r << 16 | g << 8 | b;
}

BK3DVECTOR VertexNormal(const BK3DVERTEX& v) { return BK3DVECTOR(v.nx, v.ny, v.nz); }

}  // namespace

void ApplySunLighting(const BK3DVERTEX* vertices, int polyCount, BK3DPOLYGON* polygons, float fader,
                      const float* matrix)
{
    ApplySunLighting(vertices, polyCount, polygons, fader, matrix, CurrentLightingValues());
}

void ApplySunLighting(const BK3DVERTEX* vertices, int polyCount, BK3DPOLYGON* polygons, float fader,
                      const float* matrix, const LIGHTINGVALUES& values)
{
    BK3DVECTOR l = values.Sun, u(0, 1, 0);
    // The sun and up vectors go through the matrix's rotation only, with its translation cleared,
    // so they can be compared with the polygons' normals.
    if (matrix) {
        BK3DMATRIX m;
        MatrixCopy(m, matrix);
        MatrixClearTranslation(m);
        l = VRotate(m, l);
        u = VRotate(m, u);
    }
    for (int i = 0; i < polyCount; ++i) {
        BK3DPOLYGON& p = polygons[i];
        uint32_t* color[3] = {&p.Color1, &p.Color2, &p.Color3};
        const uint32_t shade[3] = {p.Shade1, p.Shade2, p.Shade3};
        const int16_t index[3] = {p.P1, p.P2, p.P3};
        // Type 3 polygons are set to white at every corner, keeping alpha, and get no other
        // lighting.
        if (p.Type == 3) {
            for (uint32_t* c : color)
                *c = (*c & 0xFF000000u) | 0xFFFFFF;
            continue;
        }
        float ambient[3] = {0, 0, 0};
        float s = 0;
        for (int k = 0; k < 3; ++k) {
            // Type 0 polygons are lit once from the face normal at corner 0, and corners 1 and 2
            // reuse that ambient and sun term. Other types light each corner from its own vertex
            // normal.
            if (p.Type != 0 || k == 0) {
                const BK3DVECTOR n = p.Type == 0 ? p.Normal : VertexNormal(vertices[index[k]]);
                // A normal along u gives t 0, which is pure GroundColor; a normal opposite u gives
                // t 1, which is pure SkyColor.
                float t = VDot(n, u) * -0.5f + 0.5f;
                if (t < 0)
                    t = 0;
                for (int c = 0; c < 3; ++c)
                    ambient[c] = (1 - t) * values.GroundColor[c] + t * values.SkyColor[c];
                // Example: n·l of 0.3 gives s 0.5, and with shade 127, fader 0, exponent 1 and
                // power 1 the sun weight stays 0.5. A fader of 1 removes the sun entirely.
                s = VDot(n, l) + SUN_OFFSET;
                if (s <= 0)
                    s = 0;
                else
                    s = std::min(1.0f, static_cast<float>(shade[k] & 0x7F) * (1 - fader) / SHADE_MAX *
                                           std::pow(s, values.LightExponent) * values.LightPower);
            }
            float rgb[3];
            // Bit 0x80 of the shade marks a shadowed corner, which gets the darkened ambient and
            // no sun.
            for (int c = 0; c < 3; ++c)
                rgb[c] = (shade[k] & 0x80) ? std::pow(ambient[c] / 255.0f, SHADOW_EXPONENT) * 255.0f
                                           : s * values.SunColor[c] + (1 - s) * ambient[c];
            *color[k] = PackRGB(*color[k], rgb);
        }
    }
}

void ApplyAmbientLighting(int count, HILLVERTEX* vertices)
{
    ApplyAmbientLighting(count, vertices, CurrentLightingValues());
}

void ApplyAmbientLighting(int count, HILLVERTEX* vertices, const LIGHTINGVALUES& values)
{
    for (int i = 0; i < count; ++i) {
        HILLVERTEX& v = vertices[i];
        // Here an upward normal (ny 1) gives t 1, which is pure SkyColor, and ny -1 gives pure
        // GroundColor.
        float t = 0.5f + 0.5f * v.ny;
        if (t < 0)
            t = 0;
        float mix[3], shadow[3];
        for (int c = 0; c < 3; ++c) {
            mix[c] = (1 - t) * values.GroundColor[c] + t * values.SkyColor[c];
            shadow[c] = std::trunc(std::pow(mix[c] / 255.0f, SHADOW_EXPONENT) * 255.0f);
        }
        v.ShadowColor = PackRGB(v.ShadowColor, shadow);
        // The sun vector is the way light travels, so a normal facing the sun has a negative dot:
        // n·sun of -0.8 gives r 1.0. When r is 0 or below, the lit colour equals the shadow
        // colour.
        const float r = SUN_OFFSET - VDot(BK3DVECTOR(v.nx, v.ny, v.nz), values.Sun);
        if (r <= 0) {
            v.LitColor = v.ShadowColor;
            continue;
        }
        const float s = std::min(1.0f, std::pow(r, values.LightExponent) * values.LightPower);
        float lit[3];
        for (int c = 0; c < 3; ++c)
            lit[c] = s * values.SunColor[c] + (1 - s) * mix[c];
        v.LitColor = PackRGB(v.LitColor, lit);
    }
}

void ApplyPointLights(const BK3DVERTEX* vertices, int polyCount, BK3DPOLYGON* polygons, int lightCount,
                      const BK3DLIGHT* lights, const float* matrix)
{
    for (int li = 0; li < lightCount; ++li) {
        const BK3DLIGHT& light = lights[li];
        // Lights with colour 0 or with LightUp other than 1 are skipped.
        if (light.Color == 0 || light.LightUp != 1)
            continue;
        // The full matrix, translation included, carries the light position into the vertices'
        // space.
        const BK3DVECTOR pos = matrix ? VTransform(matrix, light.Position) : light.Position;
        const float range2 = light.Range * light.Range;
        const uint32_t add[3] = {light.Color & 0xFF, (light.Color >> 8) & 0xFF, (light.Color >> 16) & 0xFF};
        for (int i = 0; i < polyCount; ++i) {
            BK3DPOLYGON& p = polygons[i];
            uint32_t* color[3] = {&p.Color1, &p.Color2, &p.Color3};
            const int16_t index[3] = {p.P1, p.P2, p.P3};
            for (int k = 0; k < 3; ++k) {
                const BK3DVERTEX& v = vertices[index[k]];
                const BK3DVECTOR d = VSub(BK3DVECTOR(v.x, v.y, v.z), pos);
                const float d2 = VDot(d, d);
                if (d2 > range2)
                    continue;
                const float len = std::sqrt(d2);
                // A vertex exactly at the light has no direction and is skipped.
                if (len <= 0)
                    continue;
                const BK3DVECTOR n = p.Type == 0 ? p.Normal : VertexNormal(v);
                // This is the cosine between the light-to-vertex direction and the normal, times a
                // linear falloff that reaches 0 at Range. At half range along the normal, f is
                // 0.5, and POINT_LIGHT_GAIN doubles it to 1, which adds the full light colour.
                float f = VDot(VScale(d, 1.0f / len), n) * (1 - len / light.Range);
                if (f <= 0)
                    continue;
                f = std::min(1.0f, POINT_LIGHT_GAIN * f);
                uint32_t c = *color[k];
                for (int ch = 0; ch < 3; ++ch) {
                    const int shift = 8 * ch;  // blue, green, red
                    // Each channel saturates at 255, and the alpha byte is untouched.
                    const uint32_t byte =
                        std::min<uint32_t>(255, ((c >> shift) & 0xFF) + static_cast<uint32_t>(f * add[ch]));
                    c = (c & ~(0xFFu << shift)) | byte << shift;
                }
                *color[k] = c;
            }
        }
    }
}

void SetLightPosition(BK3DLIGHT& light, const BK3DVECTOR& v) { light.Position = v; }
void SetLightPosition(BK3DLIGHT& light, float x, float y, float z) { light.Position = BK3DVECTOR(x, y, z); }
