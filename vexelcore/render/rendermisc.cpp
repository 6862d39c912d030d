/*
 * Draws 2D primitives straight to the driver from vertex arrays this object owns: pictures, lines,
 * polylines, rectangles and textured screen triangles. Each picture entry point fills a
 * PictureCall with corners already in pixels and passes it to DrawPicture. DrawPicture checks the
 * texture, folds alpha into the colour, sets render states and draws PictureQuad as a four-vertex
 * fan. Lines and triangles are built in ScreenScratch, overwriting whatever the previous call left
 * there. Every drawing method requires an open scene.
 */
#include "rendermisc.h"

#include <cmath>

#include "engine.h"
#include "enginechecks.h"
#include "renderstates.h"
#include "shadinginfo.h"

namespace {

// Default error text of every PictureCall, so RenderBBM, RenderBBMSection and
// RenderBBMRotatedSection report under this name too.
constexpr const char* NOT_REFERENCED = "RenderBBM() error!\nTexture not referenced yet!";
// Angles count 256 units to a full turn: 64 units times this is about 1.5708 radians, a quarter
// turn.
constexpr float ANGLE_TO_RADIANS = 0.00390625f * 6.283185f;

struct Point {
    float x, y;
};

void DrawFan(const SCREENVERTEX* vertices, uint32_t count)
{
    // Fog is off only while the fan is drawn; FogEnable is set back to 1 afterwards, whatever it
    // was on entry.
    SharedRenderStateBlock.FogEnable = 0;
    RenderDriver->DrawScreenVertices(vertices, count, PRIMITIVE_TRIANGLEFAN);
    SharedRenderStateBlock.FogEnable = 1;
}

// u or v of the two sides of a section, inset by one texel toward each other.
void SectionSides(float s1, float s2, float texels, float& first, float& second)
{
    const float inset = 1.0f / texels;
    // Example with 64 texels: 0.25 to 0.75 becomes 0.265625 to 0.734375; 0.75 to 0.25 mirrors the
    // section and becomes 0.734375 to 0.265625; equal sides get no inset.
    if (s2 > s1)
        first = s1 + inset, second = s2 - inset;
    else if (s2 < s1)
        first = s1 - inset, second = s2 + inset;
    else
        first = s1, second = s2;
}

}  // namespace

// Arguments of one picture draw. The defaults give the whole picture at full alpha in white, and
// Corner's order matches the u and v order that DrawPicture assigns.
struct Renderer2D::PictureCall {
    const String* Name = nullptr;
    const char* Error = NOT_REFERENCED;
    uint8_t Frame = 1;
    Point Corner[4];  // pixels: top-left, top-right, bottom-right, bottom-left
    bool Section = false;
    float Su1 = 0, Sv1 = 0, Su2 = 1, Sv2 = 1;
    float Alpha = 1;
    int32_t Blend = 1;
    uint32_t Color = 0xFFFFFF;
};

Renderer2D::Renderer2D()
    : ScreenScratch(new SCREENVERTEX[SCREEN_SCRATCH_VERTICES]()),
      ProjectedVertices(new DUALTEXVERTEX[PROJECTED_VERTICES]())
{
    PresetQuads();
}

// A downcast with no check: it is only valid when this Renderer2D is the base of an actual
// RenderEngine.
RenderEngine& Renderer2D::Engine() { return static_cast<RenderEngine&>(*this); }

void Renderer2D::PresetQuads()
{
    // Later draws rewrite only position, colour and texture coordinates, so z QUAD_Z, rhw 1 and
    // SCREEN_SPECULAR persist; RectQuad's u and v are never rewritten and stay 0.
    for (SCREENVERTEX* quad : {PictureQuad, RectQuad})
        for (int i = 0; i < 4; ++i)
            quad[i] = SCREENVERTEX{0, 0, QUAD_Z, 1.0f, 0, SCREEN_SPECULAR, 0, 0};
}

void Renderer2D::CheckOpenScene()
{
    if (!Engine().SceneInProgress)
        BKERROR("Error in rendering engine!\nStarted rendering without opening a scene!");
}

uint32_t Renderer2D::DeviceColor(uint32_t color)
{
    RenderEngine& e = Engine();
    // Exact white is swapped for the engine's DefaultColor without gamma correction; any other
    // value, including white with a nonzero top byte, goes through GammaCorrectColor.
    return color == 0xFFFFFF ? e.DefaultColor : e.GammaCorrectColor(color);
}

void Renderer2D::DrawPicture(const PictureCall& call)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    // The Error text names the failing entry point; the texture must be loaded before its id and
    // picture are read below.
    if (!e.IsTextureLoaded(*call.Name))
        BKERRORSTRING(call.Error, "file", *call.Name);
    uint32_t color = DeviceColor(call.Color);
    float alpha = call.Alpha;
    int32_t blend = call.Blend;
    // A diffuse picture with alpha below 1 is drawn under SHADER_SCREENFADE instead, keeping its
    // alpha.
    if (blend == SHADER_DIFFUSE && alpha < 1.0f) {
        blend = SHADER_SCREENFADE;
    } else if (blend == SHADER_ADDITIVEBLEND && alpha < 1.0f) {
        // Additive blending folds alpha into the colour instead: 0x80FF40 at 0.5 becomes 0x407F20
        // (255 times 0.5 truncates to 127), then alpha is reset to 1.
        const uint32_t r = static_cast<uint32_t>(static_cast<float>((color >> 16) & 0xFF) * alpha);
        const uint32_t g = static_cast<uint32_t>(static_cast<float>((color >> 8) & 0xFF) * alpha);
        const uint32_t b = static_cast<uint32_t>(static_cast<float>(color & 0xFF) * alpha);
        color = (r << 16) | (g << 8) | b;
        alpha = 1.0f;
    }
    const uint16_t id = e.GetTextureID(*call.Name);
    // Alpha fills the top byte, e.g. 0.5 gives 127, so 0x7F000000 plus the colour; values above 1
    // no longer fit the byte.
    const uint32_t diffuse = (static_cast<uint32_t>(alpha * 255.0f) << 24) + (color & 0xFFFFFF);
    e.SetRenderStates(blend, id, call.Frame, 0);
    e.SetZWriteEnable(0);
    const BBMPicture& picture = *e.Texture[id].BBM;
    const float w = picture.GetPictureWidth(), h = picture.GetPictureHeight();
    // By default each side is inset one texel: a 64-texel-wide picture gives u from 0.015625 to
    // 0.984375.
    float uL = 1 / w, uR = 1 - 1 / w, vT = 1 / h, vB = 1 - 1 / h;
    if (call.Section) {
        SectionSides(call.Su1, call.Su2, w, uL, uR);
        SectionSides(call.Sv1, call.Sv2, h, vT, vB);
    }
    const float u[4] = {uL, uR, uR, uL}, v[4] = {vT, vT, vB, vB};
    for (int i = 0; i < 4; ++i) {
        PictureQuad[i].x = call.Corner[i].x;
        PictureQuad[i].y = call.Corner[i].y;
        PictureQuad[i].Diffuse = diffuse;
        PictureQuad[i].u = u[i];
        PictureQuad[i].v = v[i];
    }
    DrawFan(PictureQuad, 4);
}

namespace {

void AxisCorners(Point corner[4], float x1, float y1, float x2, float y2)
{
    // Corner order is top-left, top-right, bottom-right, bottom-left when x1 < x2 and y1 < y2;
    // swapped arguments mirror the quad.
    corner[0] = {x1, y1}, corner[1] = {x2, y1}, corner[2] = {x2, y2}, corner[3] = {x1, y2};
}

void RotatedCorners(Point corner[4], float cx, float cy, float hw, float hh, float angle, float sx, float sy)
{
    // Centre and half sizes become pixels before rotating. At angle 0 the corners equal
    // AxisCorners of the scaled box. At 64, a quarter turn, corner 0 moves from (X-W, Y-H) to
    // (X+H, Y-W), which is clockwise on a y-down screen.
    const float X = cx * sx, Y = cy * sy, W = hw * sx, H = hh * sy;
    const float c = std::cos(angle * ANGLE_TO_RADIANS), s = std::sin(angle * ANGLE_TO_RADIANS);
    corner[0] = {X - c * W + s * H, Y - c * H - s * W};
    corner[1] = {X + c * W + s * H, Y - c * H + s * W};
    corner[2] = {X + c * W - s * H, Y + c * H + s * W};
    corner[3] = {X - c * W - s * H, Y + c * H - s * W};
}

}  // namespace

void Renderer2D::RenderBBM(const String& name, uint8_t frame, float x1, float y1, float x2, float y2, float alpha,
                           int32_t blend, uint32_t color)
{
    const VIDEOMODE& m = *Engine().CurrVMode;
    PictureCall call;
    call.Name = &name, call.Frame = frame, call.Alpha = alpha, call.Blend = blend, call.Color = color;
    AxisCorners(call.Corner, x1 * m.ScaleX, y1 * m.ScaleY, x2 * m.ScaleX, y2 * m.ScaleY);
    DrawPicture(call);
}

void Renderer2D::RenderBBMBorderless(const String& name, uint8_t frame, float x1, float y1, float x2, float y2,
                                     float alpha, int32_t blend, uint32_t color)
{
    const VIDEOMODE& m = *Engine().CurrVMode;
    PictureCall call;
    // Apart from this error text the call is built exactly as in RenderBBM, one-texel inset
    // included.
    call.Name = &name, call.Error = "RenderBBMBorderless() error!\nTexture not referenced yet!";
    call.Frame = frame, call.Alpha = alpha, call.Blend = blend, call.Color = color;
    AxisCorners(call.Corner, x1 * m.ScaleX, y1 * m.ScaleY, x2 * m.ScaleX, y2 * m.ScaleY);
    DrawPicture(call);
}

void Renderer2D::RenderBBMNatural(const String& name, uint8_t frame, float x, float y, float alpha, int32_t blend,
                                  uint32_t color)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    if (!e.IsTextureLoaded(name))
        BKERRORSTRING(NOT_REFERENCED, "file", name);
    // The picture's texel size is added in 2D units, so at ScaleX 2 a 64-texel-wide picture covers
    // 128 pixels.
    const BBMPicture& p = *e.Texture[e.GetTextureID(name)].BBM;
    RenderBBM(name, frame, x, y, x + p.GetPictureWidth(), y + p.GetPictureHeight(), alpha, blend, color);
}

void Renderer2D::RenderBBMMultiple(const String& name, int32_t count, uint8_t frame, float* x1, float* y1, float* x2,
                                   float* y2, float alpha, int32_t blend, uint32_t* colors)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    if (!e.IsTextureLoaded(name))
        BKERRORSTRING(NOT_REFERENCED, "file", name);
    const uint16_t id = e.GetTextureID(name);
    e.SetRenderStates(blend, id, frame, 0);
    e.SetZWriteEnable(0);
    const VIDEOMODE& m = *e.CurrVMode;
    const BBMPicture& p = *e.Texture[id].BBM;
    const float w = p.GetPictureWidth(), h = p.GetPictureHeight();
    const float u[4] = {1 / w, 1 - 1 / w, 1 - 1 / w, 1 / w}, v[4] = {1 / h, 1 / h, 1 - 1 / h, 1 - 1 / h};
    for (int i = 0; i < count; ++i) {
        // The caller's colour and coordinate arrays are rewritten in place, so passing the same
        // arrays twice scales the coordinates twice.
        colors[i] = DeviceColor(colors[i]);
        if (blend == SHADER_ADDITIVEBLEND && alpha < 1.0f) {
            const uint32_t c = colors[i];
            colors[i] = (static_cast<uint32_t>(static_cast<float>((c >> 16) & 0xFF) * alpha) << 16) |
                        (static_cast<uint32_t>(static_cast<float>((c >> 8) & 0xFF) * alpha) << 8) |
                        static_cast<uint32_t>(static_cast<float>(c & 0xFF) * alpha);
            alpha = 1.0f;
        }
        x1[i] *= m.ScaleX, x2[i] *= m.ScaleX, y1[i] *= m.ScaleY, y2[i] *= m.ScaleY;
        Point corner[4];
        AxisCorners(corner, x1[i], y1[i], x2[i], y2[i]);
        const uint32_t diffuse = (static_cast<uint32_t>(alpha * 255.0f) << 24) + (colors[i] & 0xFFFFFF);
        for (int k = 0; k < 4; ++k) {
            PictureQuad[k].x = corner[k].x, PictureQuad[k].y = corner[k].y;
            PictureQuad[k].Diffuse = diffuse, PictureQuad[k].u = u[k], PictureQuad[k].v = v[k];
        }
        DrawFan(PictureQuad, 4);
    }
}

void Renderer2D::RenderBBMRotated(const String& name, uint8_t frame, float cx, float cy, float halfWidth,
                                  float halfHeight, float angle, float alpha, int32_t blend, uint32_t color)
{
    const VIDEOMODE& m = *Engine().CurrVMode;
    PictureCall call;
    call.Name = &name, call.Error = "RenderBBMRotated() error!\nTexture not referenced yet!";
    call.Frame = frame, call.Alpha = alpha, call.Blend = blend, call.Color = color;
    RotatedCorners(call.Corner, cx, cy, halfWidth, halfHeight, angle, m.ScaleX, m.ScaleY);
    DrawPicture(call);
}

void Renderer2D::RenderBBMSection(const String& name, uint8_t frame, float x1, float y1, float x2, float y2, float su1,
                                  float sv1, float su2, float sv2, float alpha, int32_t blend, uint32_t color)
{
    const VIDEOMODE& m = *Engine().CurrVMode;
    PictureCall call;
    call.Name = &name, call.Frame = frame, call.Alpha = alpha, call.Blend = blend, call.Color = color;
    // Section bounds are fractions of the picture, 0 to 1; SectionSides then insets them by one
    // texel.
    call.Section = true, call.Su1 = su1, call.Sv1 = sv1, call.Su2 = su2, call.Sv2 = sv2;
    AxisCorners(call.Corner, x1 * m.ScaleX, y1 * m.ScaleY, x2 * m.ScaleX, y2 * m.ScaleY);
    DrawPicture(call);
}

void Renderer2D::RenderBBMRotatedSection(const String& name, uint8_t frame, float cx, float cy, float halfWidth,
                                         float halfHeight, float angle, float su1, float sv1, float su2, float sv2,
                                         float alpha, int32_t blend, uint32_t color)
{
    const VIDEOMODE& m = *Engine().CurrVMode;
    PictureCall call;
    call.Name = &name, call.Frame = frame, call.Alpha = alpha, call.Blend = blend, call.Color = color;
    call.Section = true, call.Su1 = su1, call.Sv1 = sv1, call.Su2 = su2, call.Sv2 = sv2;
    RotatedCorners(call.Corner, cx, cy, halfWidth, halfHeight, angle, m.ScaleX, m.ScaleY);
    DrawPicture(call);
}

void Renderer2D::LineVertices(float x1, float y1, float z1, float w1, float x2, float y2, float z2, float w2,
                              uint32_t color, bool depthFromPoints)
{
    // 0 P, 1 P+1, 2 Q+1, 3 Q, 4 P+1, 5 P, 6 Q+1, 7 Q, 8 P-1, 9 Q, 10 P, 11 Q-1, 12 P, 13 P-1, 14 Q-1, 15 Q
    static const int atQ[16] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1};
    // offset moves x and y together: with P at (10, 20), vertex 1 is (11, 21) and vertex 8 is (9,
    // 19); all 16 vertices are drawn as one fan.
    static const int offset[16] = {0, 1, 1, 0, 1, 0, 1, 0, -1, 0, 0, -1, 0, -1, -1, 0};
    for (int i = 0; i < 16; ++i) {
        SCREENVERTEX& v = ScreenScratch[i];
        const bool q = atQ[i] != 0;
        const float d = static_cast<float>(offset[i]);
        v.x = (q ? x2 : x1) + d;
        v.y = (q ? y2 : y1) + d;
        // Without depthFromPoints every vertex gets z LINE_Z and rhw 1, so z1, w1, z2 and w2 are
        // ignored.
        v.z = depthFromPoints ? (q ? z2 : z1) : LINE_Z;
        v.rhw = depthFromPoints ? (q ? w2 : w1) : 1.0f;
        v.Diffuse = color;
        v.Specular = SCREEN_SPECULAR;
        v.u = v.v = q ? 1.0f : 0.0f;
    }
}

void Renderer2D::RenderLine2D(float x1, float y1, float x2, float y2, int32_t blend, uint32_t color)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    const uint32_t device = DeviceColor(color);
    // x and y are pixels; unlike the picture and rectangle calls, no video-mode scale is applied.
    e.SetRenderStates(blend, e.WhiteTexture, 1, 0);
    SharedRenderStateBlock.ZEnable = 0;
    e.SetZWriteEnable(0);
    LineVertices(x1, y1, 0, 1, x2, y2, 0, 1, device, false);
    DrawFan(ScreenScratch.get(), 16);
}

void Renderer2D::RenderTransformedLine(const float* p, const float* q, int32_t blend, uint32_t color)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    const uint32_t device = DeviceColor(color);
    e.SetRenderStates(blend, e.WhiteTexture, 1, 0);
    // p and q hold x, y, z and rhw of projected points, whose depth is kept and written; the fan
    // is drawn directly, leaving fog as it is.
    e.SetZWriteEnable(1);
    LineVertices(p[0], p[1], p[2], p[3], q[0], q[1], q[2], q[3], device, true);
    RenderDriver->DrawScreenVertices(ScreenScratch.get(), 16, PRIMITIVE_TRIANGLEFAN);
}

void Renderer2D::RenderLineStrip2D(const SCREENVERTEX* points, int32_t count, int32_t blend, uint32_t color)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    e.SetRenderStates(blend, e.WhiteTexture, 1, 0);
    SharedRenderStateBlock.ZEnable = 0;
    e.SetZWriteEnable(0);
    const uint32_t device = DeviceColor(color);
    int queued = 0;
    for (int i = 0; i + 1 < count; ++i) {
        const float px = points[i].x, py = points[i].y, qx = points[i + 1].x, qy = points[i + 1].y;
        // Adding 0.5 to both deltas keeps a zero-length segment at length about 0.707, so there is
        // no division by zero. P (0,0) and Q (10,0) give a length of about 10.512 and a normal of
        // about (0.048, -0.999), one pixel up.
        const float dx = qx - px + 0.5f, dy = qy - py + 0.5f;
        const float len = std::sqrt(dx * dx + dy * dy);
        const float nx = dy / len, ny = -dx / len;
        // Two triangles per segment form a one-pixel band; only x and y of the points are read.
        const Point corners[6] = {{px, py},           {px + nx, py + ny}, {qx, qy},
                                  {px + nx, py + ny}, {qx + nx, qy + ny}, {qx, qy}};
        for (const Point& c : corners) {
            SCREENVERTEX& v = ScreenScratch[queued++];
            v.x = c.x, v.y = c.y, v.z = QUAD_Z, v.rhw = 1.0f, v.Diffuse = device, v.Specular = SCREEN_SPECULAR;
        }
        // queued grows in sixes, so it reaches 1530 after exactly 255 segments and never exceeds
        // the 1536 scratch vertices; the last segment flushes the remainder.
        if (queued >= LINESTRIP_BATCH_VERTICES || i + 2 == count) {
            SharedRenderStateBlock.FogEnable = 0;
            RenderDriver->DrawScreenVertices(ScreenScratch.get(), static_cast<uint32_t>(queued),
                                             PRIMITIVE_TRIANGLELIST);
            SharedRenderStateBlock.FogEnable = 1;
            queued = 0;
        }
    }
    // With fewer than two points nothing is drawn, but ZEnable is still set to 1 here.
    SharedRenderStateBlock.ZEnable = 1;
}

void Renderer2D::RenderRect(uint8_t fillMode, float x1, float y1, float x2, float y2, int32_t blend, uint32_t color)
{
    BKASSERT_TEXT(fillMode == RECT_BORDER || fillMode == RECT_SOLID,
                  "fillmode == RECT_BORDER || fillmode == RECT_SOLID");
    RenderEngine& e = Engine();
    CheckOpenScene();
    if (fillMode == RECT_BORDER) {
        RenderLine2D(x1, y1, x2, y1, blend, color);
        RenderLine2D(x2, y1, x2, y2, blend, color);
        RenderLine2D(x2, y2, x1, y2, blend, color);
        RenderLine2D(x1, y2, x1, y1, blend, color);
        return;
    }
    e.SetRenderStates(blend, e.WhiteTexture, 1, 0);
    e.SetZWriteEnable(0);
    // Under SHADER_SCREENFADE the colour reaches the vertices exactly as given, skipping the
    // white-to-DefaultColor swap and gamma correction.
    const uint32_t device = blend == SHADER_SCREENFADE ? color : DeviceColor(color);
    const VIDEOMODE& m = *e.CurrVMode;
    Point corner[4];
    AxisCorners(corner, x1 * m.ScaleX, y1 * m.ScaleY, x2 * m.ScaleX, y2 * m.ScaleY);
    for (int i = 0; i < 4; ++i)
        RectQuad[i].x = corner[i].x, RectQuad[i].y = corner[i].y, RectQuad[i].Diffuse = device;
    DrawFan(RectQuad, 4);
}

void Renderer2D::RenderRectFrame(uint8_t filled, float x1, float y1, float x2, float y2, int32_t blend, uint32_t color,
                                 float thickness)
{
    // Each edge is a solid bar thickness wide, centred on the edge: thickness 4 with x1 10 gives a
    // left bar from 8 to 12. Each corner square is covered by two bars.
    const float h = thickness * 0.5f;
    if (filled == 1)
        RenderRect(RECT_SOLID, x1, y1, x2, y2, blend, color);
    RenderRect(RECT_SOLID, x1 - h, y1 - h, x2 + h, y1 + h, blend, color);
    RenderRect(RECT_SOLID, x1 - h, y1 - h, x1 + h, y2 + h, blend, color);
    RenderRect(RECT_SOLID, x2 - h, y1 - h, x2 + h, y2 + h, blend, color);
    RenderRect(RECT_SOLID, x1 - h, y2 - h, x2 + h, y2 + h, blend, color);
}

void Renderer2D::RenderScreenTriangles(int16_t count, const BK3DPOLYGON* triangles, int16_t, const void*,
                                       const DUALTEXVERTEX* projected, uint16_t texture)
{
    RenderEngine& e = Engine();
    CheckOpenScene();
    // The two unnamed mesh parameters are unused; positions come from projected, indexed by P1 to
    // P3, and texture coordinates come from the polygons. A count below 1 returns before any state
    // changes.
    if (count < 1)
        return;
    e.SetRenderStates(SHADER_SELECTFROMTEXTURE, texture, 1, 0);
    SharedRenderStateBlock.ZEnable = 0;
    e.SetZWriteEnable(0);
    int queued = 0;
    auto flush = [&]() {
        e.FrameTriangles += queued;
        e.FrameDrawCalls += 1;
        RenderDriver->DrawScreenVertices(ScreenScratch.get(), static_cast<uint32_t>(queued) * 3,
                                         PRIMITIVE_TRIANGLELIST);
        queued = 0;
    };
    for (int t = 0; t < count; ++t) {
        const BK3DPOLYGON& p = triangles[t];
        const int16_t index[3] = {p.P1, p.P2, p.P3};
        const float u[3] = {p.U1, p.U2, p.U3}, v[3] = {p.V1, p.V2, p.V3};
        for (int k = 0; k < 3; ++k) {
            const DUALTEXVERTEX& src = projected[index[k]];
            SCREENVERTEX& d = ScreenScratch[static_cast<size_t>(queued) * 3 + static_cast<size_t>(k)];
            d.x = src.x, d.y = src.y, d.z = src.z, d.rhw = src.rhw * 0.5f;
            d.u = u[k], d.v = v[k], d.Diffuse = 0x00FFFFFF;
            d.Specular = SCREEN_SPECULAR;  // the same word on all three corners
        }
        // A batch of 512 triangles is 1536 vertices, exactly the size of ScreenScratch, so it must
        // be flushed the moment it fills.
        if (++queued == SCREEN_TRIANGLE_BATCH)
            flush();
    }
    flush();
    // Depth testing and depth writing are both turned back on, whatever they were before the call.
    SharedRenderStateBlock.ZEnable = 1;
    e.SetZWriteEnable(1);
}
