// Sky box, particles, corona sprites, the post effect and the fade.

#include "renderfixture.h"

#include <cstring>

#include "light.h"
#include "partobj.h"
#include "shadinginfo.h"

using SkyBoxTest = RenderFixture;
using ParticleTest = RenderFixture;
using CoronaTest = RenderFixture;
using PostEffectTest = RenderFixture;

TEST_F(SkyBoxTest, BoxAroundTheCameraWithoutItsBottom)
{
    Open();
    // An identity sun rotation leaves the box unturned, so its corners are plain offsets from the
    // camera.
    e->SunRotation = BK3DMATRIX();
    e->Camera.SetCameraPositionXYZ(100, 2, -50);
    e->Camera.StoreCameraSnapshot();
    e->RenderSkyBox();
    // Corner 4 is the camera offset by (-10, +5, +10): (100, 2, -50) gives (90, 7, -40), so the
    // box follows the camera.
    EXPECT_EQ(e->SkyBoxCorners[4].x, 90);
    EXPECT_EQ(e->SkyBoxCorners[4].y, 7);
    EXPECT_EQ(e->SkyBoxCorners[4].z, -40);
    // A second draw checks that the buffer is made once and then reused.
    e->RenderSkyBox();
    // One buffer, made at the first draw, drawn once per call with the ten
    // triangles in world space; nothing goes through the screen-space path.
    ASSERT_NE(e->SkyBoxBuffer, nullptr);
    EXPECT_EQ(Calls("CreateBuffer 30 0").size(), 1u);
    const auto draws = Calls("DrawBuffer");
    ASSERT_EQ(draws.size(), 2u);
    // "DrawBuffer " is 11 characters, so the buffer id runs from there to the next space.
    const std::string id = std::string(draws[0]->Text).substr(11, std::string(draws[0]->Text).find(' ', 11) - 11);
    EXPECT_EQ(std::string(draws[0]->Text), "DrawBuffer " + id + " 0 30 0");
    EXPECT_EQ(std::string(draws[1]->Text), draws[0]->Text);
    EXPECT_TRUE(Calls("DrawScreenVertices").empty());
    const BATCHVERTEX* v = e->SkyBoxBuffer->LockVertices(0, 30);
    ASSERT_NE(v, nullptr);
    // Triangle 0 starts at corner 1 (0.498, 0.748); triangle 9 ends at corner 4 of the top (0.002, 0.498).
    EXPECT_EQ(v[0].x, 110);
    // x 110 and z -40 are the camera offset by +10 on both axes; y 1.8 lies 0.2 below the camera's
    // height of 2.
    EXPECT_EQ(v[0].y, 1.8f);
    EXPECT_EQ(v[0].z, -40);
    EXPECT_EQ(v[0].u, 0.498f);
    EXPECT_EQ(v[0].v, 0.748f);
    EXPECT_EQ(v[29].x, 90);
    EXPECT_EQ(v[29].y, 7);
    EXPECT_EQ(v[29].z, -40);
    EXPECT_EQ(v[29].u, 0.002f);
    EXPECT_EQ(v[29].v, 0.498f);
    EXPECT_EQ(v[0].Color, e->SkyBoxPolygons[0].Color1);
    e->SkyBoxBuffer->UnlockVertices();
    // Drawn with depth off through the frame's view and projection and an
    // identity world; the block holds both switches on again, not yet committed.
    const auto blocks = Calls("ApplyRenderStateBlock");
    ASSERT_FALSE(blocks.empty());
    // The last block applied is the one in effect for the sky box draw.
    const auto* committed = static_cast<const RASTERSTATE*>(blocks.back()->Data);
    EXPECT_EQ(committed->ZEnable, 0);
    EXPECT_EQ(committed->ZWriteEnable, 0);
    EXPECT_EQ(std::memcmp(committed->View, DriverViewMatrix.m, sizeof committed->View), 0);
    EXPECT_EQ(std::memcmp(committed->Projection, DriverProjectionMatrix.m, sizeof committed->Projection), 0);
    // After the draw the shared block has depth test and depth write switched back on, so later
    // draws are not left without depth.
    EXPECT_EQ(SharedRenderStateBlock.ZEnable, 1);
    EXPECT_EQ(SharedRenderStateBlock.ZWriteEnable, 1);
    for (int i = 0; i < 16; ++i) {
        // Indices 0, 5, 10 and 15 form the diagonal of a 4 x 4 identity matrix.
        EXPECT_EQ(committed->World[i], (i % 5 == 0) ? 1.0f : 0.0f);
        EXPECT_EQ(SharedRenderStateBlock.World[i], (i % 5 == 0) ? 1.0f : 0.0f);
    }
    // The engine releases the buffer when it stops.
    e->EndScene();
    // The buffer id comes from the first draw, so one Release with that id shows the buffer is
    // freed exactly once.
    Stop();
    EXPECT_EQ(Calls("Release " + id).size(), 1u);
}

namespace {

PARTICLE MakeParticle(float depth, uint8_t frame, float angle = 0)
{
    PARTICLE p;
    // Zeroing first leaves every field that is not set below at zero.
    std::memset(&p, 0, sizeof p);
    p.Used = 1;
    p.ScreenPosition.x = 100;
    p.ScreenPosition.y = 200;
    p.ScreenPosition.z = depth;
    p.ScreenPosition.rhw = 0.5f;
    // Width 1 and height 2 make the quad twice as tall as it is wide.
    p.Width = 1;
    p.Height = 2;
    p.Alpha = 1;
    p.Color = 0xFF123456;
    p.Frame = frame;
    p.Angle = angle;
    return p;
}

}  // namespace

TEST_F(ParticleTest, QueuedThenDrawnAsQuads)
{
    Open();
    const uint16_t tex = Texture("shading/alpha.tga");
    PARTICLE particles[4] = {MakeParticle(0.9625f, 1), MakeParticle(0.93f, 1), MakeParticle(0.99f, 2),
                             MakeParticle(0.99f, 1)};
    // The particles are only queued in the alpha cache; nothing reaches the driver until the
    // flush.
    e->RenderParticles(4, particles, tex, SHADER_ADDITIVEBLEND);
    EXPECT_EQ(e->AlphaCacheCount, 1);
    EXPECT_EQ(e->AlphaCacheElements[0].Kind, ALPHA_PARTICLES);
    EXPECT_TRUE(ScreenDraws().empty());
    e->FlushAlphaCache();
    // Frames 1, 2, 1: three state changes and three draws; the particle at 0.93 is not drawn.
    EXPECT_EQ(ScreenDraws(), (std::vector<int>{6, 6, 6}));
    const auto draws = Calls("DrawScreenVertices");
    const auto* q = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    EXPECT_EQ(q[0].Diffuse >> 24, 127u);  // (0.9625 - 0.94) / 0.045 x 255
    EXPECT_EQ(q[0].Diffuse & 0xFFFFFF, 0x123456u);
    // At depth 0.99 the formula would give about 283, yet the alpha reads 255.
    EXPECT_EQ(static_cast<const SCREENVERTEX*>(draws[1]->Data)[0].Diffuse >> 24, 255u);
    // Rotation 0: an axis-aligned quad of half extents s x size x rhw.
    const float s = e->CurrVMode->Width / (e->Camera.GetCameraFov() * 15.0f);
    EXPECT_FLOAT_EQ(q[0].x, 100 - s * 0.5f);
    EXPECT_FLOAT_EQ(q[0].y, 200 - 2 * s * 0.5f);
    EXPECT_FLOAT_EQ(q[2].x, 100 + s * 0.5f);
    EXPECT_FLOAT_EQ(q[2].y, 200 + 2 * s * 0.5f);
    EXPECT_EQ(q[1].u, 1);
    EXPECT_EQ(q[5].v, 1);
    EXPECT_EQ(q[3].Specular, 0xFF000000u);
    EXPECT_EQ(SharedRenderStateBlock.FogEnable, 1);

    // 600 particles count as 512, none in use: no draw.
    std::vector<PARTICLE> many(600, MakeParticle(0.99f, 1));
    for (PARTICLE& p : many)
        p.Used = 0;
    e->RenderParticles(600, many.data(), tex, SHADER_ADDITIVEBLEND);
    // Calls are cleared after queueing, so only the flush's draws are counted.
    ClearCalls();
    e->FlushAlphaCache();
    EXPECT_TRUE(ScreenDraws().empty());
}

TEST_F(CoronaTest, LightsAndSunQueueSprites)
{
    Open();
    // Option 1 turns coronas on; option 0 at the end turns them off.
    e->SetCoronaOption(1);
    e->Camera.SetCameraPositionXYZ(0, 0, 0);
    e->Camera.StoreCameraSnapshot();
    const BK3DVECTOR view = e->Camera.GetCameraDirection();
    BK3DLIGHT light;
    light.Position = BK3DVECTOR(view.x * 10, view.y * 10, view.z * 10);
    light.Direction = BK3DVECTOR(-view.x, -view.y, -view.z);  // towards the camera
    light.Range = 2;
    light.CoronaFader = 1.0f;
    struct Case {
        uint32_t color;
        uint8_t coronas, lensflares;
        bool away;
        uint16_t queued;
    } cases[] = {
        {0, 1, 1, false, 0},        {0xFFFFFF, 0, 0, false, 0},
        {0xFFFFFF, 1, 1, true, 0},  {0xFFFFFF, 0, 1, false, 2},  // flare streak and corona
        {0xFFFFFF, 1, 0, false, 1},
    };
    // Cases: a black light queues nothing; a light with neither coronas nor flares queues nothing;
    // a light facing away queues nothing; flares alone give a streak and a corona; a corona alone
    // gives one sprite.
    for (const Case& c : cases) {
        // The count is reset before each case, so each case counts only its own call.
        e->NumCoronaSprites = 0;
        light.Color = c.color;
        light.Coronas = c.coronas;
        light.LensFlares = c.lensflares;
        light.Direction = c.away ? view : BK3DVECTOR(-view.x, -view.y, -view.z);
        e->RenderLightCorona(light, nullptr);
        EXPECT_EQ(e->NumCoronaSprites, c.queued) << c.color << " " << int(c.coronas) << int(c.lensflares);
    }

    // The sun: its corona and eleven elements, the last on the view centre.
    BK3DVERTEX sun{};
    sun.x = view.x * 100, sun.y = view.y * 100, sun.z = view.z * 100;
    sun.Shade = 0xFFFFFF;
    e->NumCoronaSprites = 0;
    e->RenderCoronaSprite(sun, 1.0f, 1.0f, 1.0f);
    ASSERT_EQ(e->NumCoronaSprites, 12);
    const VIDEOMODE& m = *e->CurrVMode;
    const CORONASPRITE& last = e->CoronaSprites[11];
    EXPECT_NEAR((last.Corners[0].x + last.Corners[2].x) / 2, e->ViewCentre[0] * m.ScaleX, 0.01);
    EXPECT_NEAR((last.Corners[0].y + last.Corners[2].y) / 2, e->ViewCentre[1] * m.ScaleY, 0.01);
    // 126 queued: the sun's corona only; 127: nothing.
    e->NumCoronaSprites = 126;
    e->RenderCoronaSprite(sun, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(e->NumCoronaSprites, 127);
    ClearCalls();
    e->FlushCoronaSprites();
    // Each of the 127 queued sprites becomes its own draw call.
    EXPECT_EQ(Calls("DrawVertices 4 6").size(), 127u);
    // The flush leaves depth testing on for later draws.
    EXPECT_EQ(SharedRenderStateBlock.ZEnable, 1);

    // Option 0: nothing queued, the flush touches nothing.
    e->SetCoronaOption(0);
    e->NumCoronaSprites = 0;
    e->RenderCoronaSprite(sun, 1.0f, 1.0f, 1.0f);
    e->RenderLightCorona(light, nullptr);
    EXPECT_EQ(e->NumCoronaSprites, 0);
    ClearCalls();
    e->FlushCoronaSprites();
    EXPECT_EQ(CallCount(), 0u);
}

TEST_F(PostEffectTest, FrameThroughTheEffectAndFade)
{
    e = Start();
    // The effect is chosen before BeginScene, which then creates its render target.
    e->SetPostEffect(1);
    ASSERT_NE(e->PostEffect, nullptr);
    e->BeginScene();
    ASSERT_NE(e->PostEffectTarget, nullptr);
    ClearCalls();
    e->RenderFade(0.5f);
    const auto fade = Calls("DrawScreenVertices");
    ASSERT_EQ(fade.size(), 1u);
    const auto* q = static_cast<const SCREENVERTEX*>(fade[0]->Data);
    // The fade quad reaches one pixel past every screen edge, so no border is left unfaded.
    EXPECT_EQ(q[0].x, -1);
    EXPECT_EQ(q[2].x, e->CurrVMode->Width + 1);
    EXPECT_EQ(q[2].y, e->CurrVMode->Height + 1);
    // The fade amount 0.5 shows up as the quad's v coordinate.
    EXPECT_EQ(q[1].v, 0.5f);
    ClearCalls();
    e->EndScene();
    // EndScene must at least switch targets, bind the texture, set constants and state, and run
    // the effect draw before ending the device scene.
    const auto texts = Texts({"SetRenderTarget", "SetTexture", "SetFloat", "ApplyRenderStateBlock", "BeginEffect",
                              "DrawScreenVertices", "EndEffect", "EndDeviceScene"});
    ASSERT_GE(texts.size(), 8u);
    const auto draws = Calls("DrawScreenVertices 30 4");
    ASSERT_EQ(draws.size(), 1u);
    const auto* v = static_cast<const SCREENVERTEX*>(draws[0]->Data);
    DRIVERMODE mode;
    RenderDriver->GetDisplayMode(&mode, -1);
    // Triangle 0 is (0, 1, 5): the screen corners, then the inner corner at (0.75 W, 0.25 H).
    EXPECT_EQ(v[2].x, 0.75f * static_cast<float>(mode.Width));
    EXPECT_EQ(v[2].y, 0.25f * static_cast<float>(mode.Height));
    EXPECT_EQ(v[2].Diffuse, 0xFFFFFFFFu);
    // The inner corner is fully opaque, while the outer screen corners carry alpha 0x0C.
    EXPECT_EQ(v[0].Diffuse, 0x0CFFFFFFu);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);
    const auto pixel = Calls("SetFloat");
    ASSERT_EQ(pixel.size(), 2u);
    // The first constant is the width of one pixel in texture space: 1 / width.
    EXPECT_EQ(*static_cast<const float*>(pixel[0]->Data), 1.0f / static_cast<float>(mode.Width));
    const auto block = static_cast<const RASTERSTATE*>(Calls("ApplyRenderStateBlock").back()->Data);
    EXPECT_EQ(block->ZEnable, 0);
    EXPECT_EQ(block->AlphaBlendEnable, 1);
    // The last target set is the screen, so later frames do not render into the effect target.
    EXPECT_EQ(std::string(Texts({"SetRenderTarget"}).back()), "SetRenderTarget screen");
    EXPECT_EQ(Texts({"EndDeviceScene"}).size(), 2u);
}
