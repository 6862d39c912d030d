// Corona sprites: lights' coronas and flare streaks and the sun's corona with
// its lens-flare chain, queued while the world renders and drawn at its end.

#include <algorithm>
#include <cmath>

#include "engine.h"
#include "handle.h"
#include "light.h"

namespace {

constexpr float SPRITE_Z = 0.00001f;
// Sprites up to this margin, scaled to the screen, past an edge are still drawn, faded.
constexpr float EDGE_MARGIN_UNITS = 100.0f;

// size is a half extent in units of Width / 960. position places the element along the line from
// the light to the view centre: 0 is at the light, 1.25 is at the centre, and negative values lie
// beyond the light.
struct FLAREELEMENT {
    uint32_t color;
    float size;
    float position;
    int texture;  // 1, 2: "gfx/lensfl2.tga", "gfx/lensfl3.tga"; 3: the animated small elements
    uint8_t frame;
};

// The colours are 0xRRGGBB and are multiplied by the light colour channel by channel.
constexpr FLAREELEMENT FlareTable[NUM_LENSFLARE_ELEMENTS] = {
    {0xAAAAAA, 150, 0.0f, 1, 1},  {0x9B9B9B, 400, 2.3f, 2, 1},  {0xFF9E80, 20, -0.2f, 3, 1},
    {0x87370A, 15, -0.35f, 3, 2}, {0x2E41A1, 40, -0.5f, 3, 3},  {0x464646, 60, -1.0f, 3, 4},
    {0x9867FB, 40, -2.5f, 3, 5},  {0x691EA2, 20, 0.2f, 3, 6},   {0xEC6826, 10, 0.4f, 3, 7},
    {0x4C1A04, 40, 0.55f, 3, 8},  {0x464646, 120, 1.25f, 3, 9},
};

uint32_t ScaleColor(uint32_t c, float k)
{
    // A factor above 1 saturates a channel instead of spilling into the next.
    const auto ch = [&](int shift) {
        const int32_t v = static_cast<int32_t>(static_cast<float>((c >> shift) & 0xFF) * k);
        return static_cast<uint32_t>(std::clamp(v, 0, 255));
    };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

}  // namespace

// This must run before RenderCoronaSprite, which takes colours, sizes and positions from these
// arrays but textures and frames from FlareTable.
void PolygonRenderer::InitLensFlareElements()
{
    for (int i = 0; i < NUM_LENSFLARE_ELEMENTS; ++i) {
        FlareColors[i] = FlareTable[i].color;
        FlareSizes[i] = FlareTable[i].size;
        FlarePositions[i] = FlareTable[i].position;
    }
}

// hw and hh are half extents; the corners run top-left, top-right, bottom-right, bottom-left for a
// triangle fan that covers the whole texture. The function returns null when the queue is full.
CORONASPRITE* PolygonRenderer::QueueSprite(float cx, float cy, float hw, float hh, float z, float rhw, uint32_t diffuse,
                                           uint16_t texture, uint8_t frame)
{
    RenderEngine& e = Engine();
    if (e.NumCoronaSprites >= MAX_CORONA_SPRITES)
        return nullptr;
    CORONASPRITE& s = CoronaSprites[e.NumCoronaSprites++];
    const float x[4] = {cx - hw, cx + hw, cx + hw, cx - hw};
    const float y[4] = {cy - hh, cy - hh, cy + hh, cy + hh};
    const float u[4] = {0, 1, 1, 0};
    const float v[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        DUALTEXVERTEX& c = s.Corners[i];
        c.x = x[i], c.y = y[i], c.z = z, c.rhw = rhw;
        c.Diffuse = diffuse;
        c.Specular = SCREEN_SPECULAR;
        c.u = u[i], c.v = v[i];
    }
    s.Texture = texture;
    s.Frame = frame;
    return &s;
}

void PolygonRenderer::RenderLightCorona(const BK3DLIGHT& light, const float* matrix)
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    if (!e.GetCoronaOption() || light.Color == 0 || (!light.Coronas && !light.LensFlares))
        return;
    const uint32_t c = e.GammaCorrectColor(light.Color);
    // Size scales with screen width relative to 800 pixels and with the light's range.
    const float s = e.CurrVMode->Width / 800.0f * light.Range;
    BK3DVERTEX point{};
    point.x = light.Position.x, point.y = light.Position.y, point.z = light.Position.z;
    Vertex3D projected{};
    e.ProjectVertices(1, &point, &projected, matrix);
    BK3DVECTOR d = light.Direction;
    // The direction is turned by the matrix with its translation cleared, since
    // MatrixTransformPoint would otherwise move it like a point.
    if (matrix) {
        BK3DMATRIX turn;
        MatrixCopy(turn, matrix);
        MatrixClearTranslation(turn);
        MatrixTransformPoint(turn, d);
    }
    const BK3DVECTOR view = e.Camera.GetCameraDirection();
    const float dot = d.x * view.x + d.y * view.y + d.z * view.z;
    // Only lights facing against the camera direction get a corona.
    if (dot > 0)
        return;
    const float rhw = projected.rhw;
    const float fov = e.Camera.GetCameraFov();
    // When t is below 0.01 nothing is drawn, and from 0.01 to 0.08 the size ramps linearly; t =
    // 0.045 gives half size.
    const float t = rhw * 44.0f / fov;
    if (light.LensFlares) {
        float size = (rhw * 0.5f * 500.0f + 50.0f) * s;
        if (t < 0.08f) {
            if (t < 0.01f)
                return;
            size = (t - 0.01f) / 0.07f * size;
        }
        // With f = min(1, 1.5 |dot|) cubed, dot = -0.5 gives 0.75^3, about 0.42.
        const float f = std::min(1.0f, 1.5f * std::fabs(dot));
        size *= f * f * f;
        // The tall flare streak appears only while the fader is exactly 1.
        if (light.CoronaFader == 1.0f)
            QueueSprite(projected.x, projected.y, size / 2.25f * 0.66f, size * 3.0f * 0.66f, projected.z, rhw, c,
                        e.FlareDiffuseTexture, 1);
        QueueSprite(projected.x, projected.y, size * 0.1f, size * 0.1f, projected.z, rhw,
                    ScaleColor(c, light.CoronaFader), e.CoronaDiffuseTexture, 1);
        return;
    }
    // A negative rhw gives k = 1, so a = 0 and the function returns. Example: rhw = 0.04 gives k =
    // 0.25 and a = 0.75 * fader * dot^4.
    const float k = rhw < 0 ? 1.0f : std::clamp(0.01f / rhw, 0.0f, 1.0f);
    const float a = (1 - k) * light.CoronaFader * dot * dot * dot * dot;
    if (a < 0.03f)
        return;
    float size = s * rhw * 200.0f * 44.0f / fov;
    if (t < 0.08f) {
        if (t < 0.01f)
            return;
        size = (t - 0.01f) / 0.07f * size;
    }
    QueueSprite(projected.x, projected.y, size, size, projected.z, rhw, ScaleColor(c, a), e.CoronaTexture, 1);
}

void PolygonRenderer::RenderCoronaSprite(const BK3DVERTEX& point, float intensity, float widthFactor,
                                         float heightFactor)
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    if (!e.GetCoronaOption() || intensity == 0 || (point.Shade & 0xFFFFFF) == 0 ||
        e.NumCoronaSprites >= MAX_CORONA_SPRITES)
        return;
    const VIDEOMODE& m = *e.QueryVideoMode();
    // The margins are 100 units, scaled to the 2D width and to a height of 480.
    const float mx = m.Width / m.Width2D * EDGE_MARGIN_UNITS;
    const float my = m.Height / 480.0f * EDGE_MARGIN_UNITS;
    const uint32_t c = e.GammaCorrectColor(point.Shade & 0xFFFFFF);
    Vertex3D projected{};
    e.ProjectVertices(1, &point, &projected, nullptr);
    // A negative rhw drops the point.
    if (projected.rhw < 0)
        return;
    const float px = projected.x, py = projected.y;
    if (px <= -mx || px >= m.Width + mx || py <= -my || py >= m.Height + my)
        return;
    // Inside the margin, intensity fades linearly to 0 at its outer edge; px = -mx / 2 halves it.
    if (px < 0)
        intensity *= px / mx + 1;
    else if (px > m.Width)
        intensity *= 1 - (px - m.Width) / mx;
    if (py < 0)
        intensity *= py / my + 1;
    else if (py > m.Height)
        intensity *= 1 - (py - m.Height) / my;
    const float unit = m.Width / 960.0f;
    QueueSprite(px, py, unit * 1.2f * widthFactor, unit * 1.2f * heightFactor, SPRITE_Z, 1.0f, ScaleColor(c, intensity),
                e.CoronaTexture, 1);
    // ax and ay are the light's offset from the view centre in screen pixels, and they set the
    // line of the flare chain.
    const float ax = px - e.ViewCentre[0] * m.ScaleX;
    const float ay = py - e.ViewCentre[1] * m.ScaleY;
    for (int i = 0; i < NUM_LENSFLARE_ELEMENTS; ++i) {
        uint32_t color = 0;
        for (int shift = 16; shift >= 0; shift -= 8) {
            // The factor 0.00390625 is 1/256. Example: flare 170 times light 255 at intensity 1
            // gives 169.
            const float channel = static_cast<float>((FlareColors[i] >> shift) & 0xFF) *
                                  static_cast<float>((c >> shift) & 0xFF) * intensity * 0.00390625f;
            color |= static_cast<uint32_t>(std::clamp(static_cast<int32_t>(channel), 0, 255)) << shift;
        }
        const FLAREELEMENT& f = FlareTable[i];
        const uint16_t texture = f.texture < 3 ? e.LensFlareTexture[f.texture] : e.LensMiscTexture;
        const float half = unit * FlareSizes[i];
        // The chain stops at the first element that does not fit in the queue.
        if (!QueueSprite(px - ax * 0.8f * FlarePositions[i], py - ay * 0.8f * FlarePositions[i], half, half, SPRITE_Z,
                         1.0f, color, texture, f.frame))
            return;
    }
}

void PolygonRenderer::FlushCoronaSprites()
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    if (e.NumCoronaSprites == 0)
        return;
    // Depth test, fog and z writing are off while the sprites draw, and afterwards they are set
    // back to 1 rather than to their earlier values.
    SharedRenderStateBlock.ZEnable = 0;
    SharedRenderStateBlock.FogEnable = 0;
    e.SetZWriteEnable(0);
    for (uint16_t i = 0; i < e.NumCoronaSprites && i < MAX_CORONA_SPRITES; ++i) {
        const CORONASPRITE& s = CoronaSprites[i];
        // Sprites draw in queue order, each with its own texture and frame.
        e.SetRenderStates(0, s.Texture, s.Frame, 0);
        RenderDriver->DrawVertices(s.Corners, 4, PRIMITIVE_TRIANGLEFAN);
    }
    SharedRenderStateBlock.ZEnable = 1;
    SharedRenderStateBlock.FogEnable = 1;
    e.SetZWriteEnable(1);
}
