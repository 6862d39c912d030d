// The post effect over the finished frame and the full-screen fade.

#include "engine.h"
#include "enginechecks.h"
#include "handle.h"

namespace {

constexpr uint32_t POST_BORDER_DIFFUSE = 0x0CFFFFFF;  // alpha trunc(0.05 x 255)
constexpr uint32_t POST_CENTRE_DIFFUSE = 0xFFFFFFFF;
// Ten triangles over eight points: 0..3 are the screen corners and 4..7 an inner rectangle at a
// quarter inset; the first eight triangles form the border ring, the last two the centre.
constexpr int16_t PostTriangles[10][3] = {{0, 1, 5}, {0, 5, 4}, {1, 2, 6}, {1, 6, 5}, {7, 6, 2},
                                          {7, 2, 3}, {4, 7, 3}, {4, 3, 0}, {4, 5, 6}, {4, 6, 7}};

}  // namespace

void PolygonRenderer::RenderPostEffect()
{
    RenderEngine& e = Engine();
    if (!e.PostEffect || !e.PostEffectTarget)
        return;
    // The block is reset to defaults only once; the four states below are set again on every call.
    if (!PostEffectBlockBuilt) {
        PostEffectBlock = RASTERSTATE{};
        PostEffectBlockBuilt = true;
    }
    PostEffectBlock.FogEnable = 0;
    PostEffectBlock.AlphaBlendEnable = 1;
    PostEffectBlock.ZEnable = 0;
    PostEffectBlock.ZWriteEnable = PostEffectBlock.ZEnable;
    DRIVERMODE mode;
    RenderDriver->GetDisplayMode(&mode, -1);
    const float W = static_cast<float>(mode.Width), H = static_cast<float>(mode.Height);
    // Example: W = 800 puts the inner x positions at 200 and 600.
    const float px[8] = {0, W, W, 0, 0.25f * W, 0.75f * W, 0.75f * W, 0.25f * W};
    const float py[8] = {0, 0, H, H, 0.25f * H, 0.25f * H, 0.75f * H, 0.75f * H};
    BK3DPOLYGON triangles[10];
    for (int t = 0; t < 10; ++t) {
        triangles[t].P1 = PostTriangles[t][0];
        triangles[t].P2 = PostTriangles[t][1];
        triangles[t].P3 = PostTriangles[t][2];
    }
    SCREENVERTEX* out = PostEffectVertices;
    for (const BK3DPOLYGON& t : triangles)
        for (int16_t i : {t.P1, t.P2, t.P3}) {
            out->x = px[i];
            out->y = py[i];
            out->z = 0;
            out->rhw = 0;
            // Outer points get alpha 0x0C and inner points full alpha, so alpha ramps across the
            // border band up to the opaque centre.
            out->Diffuse = i < 4 ? POST_BORDER_DIFFUSE : POST_CENTRE_DIFFUSE;
            // u and v are the screen position over the screen size, so the frame buffer texture
            // maps one to one across the screen.
            out->u = W > 0 ? px[i] / W : 0;
            out->v = H > 0 ? py[i] / H : 0;
            ++out;
        }
    RenderDriver->SetRenderTarget(nullptr);
    DriverEffect* fx = e.PostEffect;
    // Parameter handles are looked up only on the first call and then kept.
    if (!PostEffectHandlesFetched) {
        SC_FrameBuffer = fx->GetParameterByName("FrameBuffer");
        SC_PixelWidth = fx->GetParameterByName("PixelWidth");
        SC_PixelHeight = fx->GetParameterByName("PixelHeight");
        PostEffectHandlesFetched = true;
    }
    BKASSERT_TEXT(SC_FrameBuffer != nullptr, "SC_FrameBuffer");
    BKASSERT_TEXT(SC_PixelWidth != nullptr, "SC_PixelWidth");
    BKASSERT_TEXT(SC_PixelHeight != nullptr, "SC_PixelHeight");
    fx->SetTexture(SC_FrameBuffer, e.PostEffectTarget);
    const float pixelWidth = 1.0f / W, pixelHeight = 1.0f / H;
    fx->SetFloat(&SC_PixelWidth, &pixelWidth);
    fx->SetFloat(&SC_PixelHeight, &pixelHeight);
    RenderDriver->ApplyRenderStateBlock(&PostEffectBlock);
    const int32_t n = fx->BeginEffect();
    for (int32_t i = 0; i < n; ++i) {
        fx->ApplyPass(static_cast<uint32_t>(i));
        // Each pass draws the 30 vertices of the ten triangles.
        RenderDriver->DrawScreenVertices(PostEffectVertices, 30, PRIMITIVE_TRIANGLELIST);
    }
    fx->EndEffect();
    // Ends the device scene, so nothing can be drawn in it after the post effect.
    RenderDriver->EndDeviceScene();
}

// Covers the whole screen with one row of the fade texture chosen by position, with fog and depth
// off for the draw and fog, depth test and depth writes back on afterwards.
void PolygonRenderer::RenderFade(float position)
{
    RenderEngine& e = Engine();
    CheckSceneOpen();
    e.SetRenderStates(0, e.FadeTexture, 1, 0);
    SharedRenderStateBlock.ZEnable = 0;
    e.SetZWriteEnable(0);
    // Maps position 0..1 onto v 0.0625..0.9375; position 0.5 gives 0.5.
    const float v = position * 0.875f + 0.0625f;
    const float W = e.CurrVMode->Width, H = e.CurrVMode->Height;
    SCREENVERTEX* q = e.PictureQuad;
    // The quad reaches one pixel past each screen edge; only x, y, u, v and the colour are
    // written, and z and rhw stay as PictureQuad holds them.
    const float x[4] = {-1, W + 1, W + 1, -1}, y[4] = {-1, -1, H + 1, H + 1}, u[4] = {0, 1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        q[i].x = x[i];
        q[i].y = y[i];
        q[i].Diffuse = 0;
        q[i].u = u[i];
        q[i].v = v;
    }
    SharedRenderStateBlock.FogEnable = 0;
    RenderDriver->DrawScreenVertices(q, 4, PRIMITIVE_TRIANGLEFAN);
    SharedRenderStateBlock.FogEnable = 1;
    SharedRenderStateBlock.ZEnable = 1;
    e.SetZWriteEnable(1);
}
