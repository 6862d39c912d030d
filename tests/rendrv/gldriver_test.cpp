// The OpenGL driver under a display: a cleared frame read back through the
// frame-buffer lock, a textured quad through slot 29, render targets, buffers
// with an effect, and the message pump.

#include "gldriverfixture.h"
#include "messagepump.h"
#include "rendrvinterface.h"
#include "scratchdir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Messages;

// Each callback appends two entries, the message and then its wparam, so the list reads as pairs;
// it is global and outlives each test, so the pump test clears it first.
intptr_t RecordMessage(WindowHandle, uint32_t message, uintptr_t wparam, intptr_t)
{
    Messages.push_back(message);
    Messages.push_back(static_cast<uint32_t>(wparam));
    return 0;
}

class GLDriver : public GLDriverFixture {
protected:
    void SetUp() override
    {
        // Opening goes through ASSERT_NO_FATAL_FAILURE so a failed load or mode switch inside the
        // fixture stops SetUp before any test body uses driver_.
        ASSERT_NO_FATAL_FAILURE(OpenDriver(RecordMessage));
        // The state block is applied as constructed, so every test starts from the same known
        // state and then changes only the fields it names.
        driver_->ApplyRenderStateBlock(&state_);
    }

    // Corners run (x1,y1), (x2,y1), (x2,y2), (x1,y2), clockwise on a y-down screen, so a triangle
    // fan gives two front faces. The texture coordinates span 0 to 1, mapping the whole texture
    // once. The second colour field is fixed at 0xFF000000.
    static void Quad(SCREENVERTEX* v, float x1, float y1, float x2, float y2, uint32_t diffuse)
    {
        const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2}, us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
            v[i] = SCREENVERTEX{xs[i], ys[i], 0.5f, 1.0f, diffuse, 0xFF000000, us[i], vs[i]};
    }

    // The texture modulated by white over the quad, on a cleared black frame.
    void DrawTexturedQuad(DriverTexture* texture, float x1, float y1, float x2, float y2)
    {
        // Stage 0 takes the texture times white diffuse, so each drawn pixel equals its texel.
        // Stage 1 is disabled so nothing later alters that, and Z is off so the cleared depth
        // cannot hide the quad.
        texture->BindToStage(0);
        state_.ZEnable = 0;
        state_.Stages[0].ColorOp = TOP_MODULATE;
        state_.Stages[0].ColorArg1 = TA_TEXTURE;
        state_.Stages[0].ColorArg2 = TA_DIFFUSE;
        state_.Stages[1].ColorOp = TOP_DISABLE;
        driver_->ApplyRenderStateBlock(&state_);
        driver_->ClearTarget(1, 1, 0, 0, 0);
        SCREENVERTEX quad[4];
        Quad(quad, x1, y1, x2, y2, 0xFFFFFFFF);
        driver_->DrawScreenVertices(quad, 4, PRIMITIVE_TRIANGLEFAN);
    }

    RASTERSTATE state_;
};

TEST_F(GLDriver, ClearedFrameReadsBackThroughTheLock)
{
    // The engine opens every frame with (0, 1, colour): that clears the colour too.
    driver_->ClearTarget(0, 1, 1.0f, 0.5f, 0.0f);
    // The frame is ended and presented before the lock, so the read-back sees the presented frame
    // rather than one still being drawn.
    driver_->EndDeviceScene();
    driver_->Present();
    SURFACEDESC desc;
    auto* pixels = static_cast<const uint8_t*>(driver_->LockFrameBuffer(&desc));
    ASSERT_NE(pixels, nullptr);
    // Pitch 640 is 160 pixels times 4 bytes, with no row padding at this width.
    EXPECT_EQ(desc.Width, 160);
    EXPECT_EQ(desc.Height, 120);
    EXPECT_EQ(desc.Pitch, 640);
    // A 3 x 3 grid of corners, edges and centre shows that the whole frame was cleared, not just
    // part of it.
    for (int y : {0, 60, 119})
        for (int x : {0, 80, 159}) {
            const uint8_t* p = pixels + y * desc.Pitch + x * 4;
            // Bytes come in BGRA order, so blue (0.0) is byte 0 and red (1.0) is byte 2. Green 0.5
            // is 127.5 of 255, which may round either way, hence the tolerance of 1.
            EXPECT_EQ(p[0], 0);
            EXPECT_NEAR(p[1], 128, 1);
            EXPECT_EQ(p[2], 255);
        }
    driver_->UnlockFrameBuffer();
}

TEST_F(GLDriver, ReportsTheWindowModeItWasGiven)
{
    DRIVERMODE mode;
    // Index -1 asks for the current mode; the return value counts the modes the driver lists.
    int32_t count = driver_->GetDisplayMode(&mode, -1);
    EXPECT_GE(count, 1);
    EXPECT_EQ(mode.Width, 160u);
    EXPECT_EQ(mode.Height, 120u);
    EXPECT_EQ(mode.RefreshRate, 0u);
    DRIVERMODE none;
    // A default-constructed mode is refused, so a mode has to be given explicitly.
    EXPECT_FALSE(driver_->SetDisplayMode(&none));
}

TEST_F(GLDriver, SwitchesToAListedFullScreenModeAndBack)
{
    DRIVERMODE mode;
    // With one taken off the count, at least one must remain, so index 1 exists; the non-zero
    // refresh rate then shows it is a full-screen entry.
    int32_t count = driver_->GetDisplayMode(&mode, -1) - 1;
    ASSERT_GE(count, 1);
    DRIVERMODE full;
    driver_->GetDisplayMode(&full, 1);
    EXPECT_NE(full.RefreshRate, 0u);
    ASSERT_TRUE(driver_->SetDisplayMode(&full));
    driver_->GetDisplayMode(&mode, -1);
    EXPECT_EQ(mode.Width, full.Width);
    EXPECT_NE(mode.RefreshRate, 0u);
    driver_->ClearTarget(1, 1, 0, 0, 1.0f);
    driver_->Present();
    // The far corner of the new mode is read, which only works if the frame buffer took the
    // full-screen size.
    EXPECT_EQ(Pixel(static_cast<int>(full.Width) - 1, static_cast<int>(full.Height) - 1) & 0xFFFFFF, 0x0000FFu);
    // Refresh 0 asks for window mode again, at the fixture's 160 x 120.
    DRIVERMODE window{160, 120, {}, 0};
    ASSERT_TRUE(driver_->SetDisplayMode(&window));
    driver_->GetDisplayMode(&mode, -1);
    EXPECT_EQ(mode.Width, 160u);
    EXPECT_EQ(mode.RefreshRate, 0u);
    // A size that is not in the driver's list is refused even with a refresh rate.
    DRIVERMODE unlisted{123, 45, {}, 60};
    EXPECT_FALSE(driver_->SetDisplayMode(&unlisted));
}

TEST_F(GLDriver, TexturedQuadLandsOnItsPixels)
{
    // A 4 x 4 TGA whose texels are all different, drawn 1:1 at (10, 20):
    // pixel centres lie on whole coordinates, so the quad starts half a
    // pixel before them.
    ScratchDir dir;
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 4, 0, 32, 0x28};
    // Each texel is appended as four bytes: x*60, y*60, 200, 255. The frame also reads back with
    // the first byte lowest, so texel (3, 1) is expected at pixel (13, 21) as 0xC83CB4.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            tga.insert(tga.end(), {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 60), 200, 255});
    dir.Write("quad.tga", tga);
    DriverTexture* texture = driver_->CreateTextureFromFile((dir / "quad.tga").c_str(), 0);
    ASSERT_NE(texture, nullptr);
    // The edges 9.5 to 13.5 enclose exactly the pixel centres 10 to 13, so each texel covers one
    // pixel with no filtering between neighbours.
    DrawTexturedQuad(texture, 9.5f, 19.5f, 13.5f, 23.5f);
    driver_->Present();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Pixel(10 + x, 20 + y) & 0xFFFFFF, (200u << 16) | (y * 60u << 8) | (x * 60u)) << x << "," << y;
    // These three pixels lie just outside the left, right and bottom edges and must keep the black
    // clear.
    EXPECT_EQ(Pixel(9, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(14, 23) & 0xFFFFFF, 0u);
    EXPECT_EQ(Pixel(10, 24) & 0xFFFFFF, 0u);
    texture->Release();
}

TEST_F(GLDriver, CompressedTexturesDrawTheirColour)
{
    // An 8 x 8 DXT1 texture with two mip levels, every texel pure red, drawn
    // at the top level over a 16 x 16 quad.
    std::vector<uint8_t> dds = {'D', 'D', 'S', ' ', 124, 0, 0, 0, 0x07, 0x10, 0x02, 0, 8, 0, 0, 0,
                                8,   0,   0,   0,   0,   0, 0, 0, 0,    0,    0,    0, 2, 0, 0, 0};
    // Zeros pad the header so the pixel format starts 72 bytes into the 124-byte header that
    // follows the four-byte magic.
    dds.resize(4 + 72, 0);
    const uint8_t pixelFormat[] = {32, 0, 0, 0, 4, 0, 0, 0, 'D', 'X', 'T', '1'};
    dds.insert(dds.end(), pixelFormat, pixelFormat + sizeof(pixelFormat));
    // The header is padded out to its full 124 bytes, after which the block data begins.
    dds.resize(4 + 124, 0);
    // DXT1 stores 4 x 4 texels in 8 bytes. The 8 x 8 top level takes 2 x 2 = 4 blocks and the 4 x
    // 4 second level takes 1, which makes five blocks.
    for (int block = 0; block < 5; ++block)
        dds.insert(dds.end(), {0x00, 0xF8, 0x00, 0x00, 0, 0, 0, 0});
    ScratchDir dir;
    dir.Write("red.dds", dds);
    DriverTexture* texture = driver_->CreateTextureFromFile((dir / "red.dds").c_str(), 1);
    ASSERT_NE(texture, nullptr);
    SURFACEDESC desc;
    texture->GetDescription(&desc);
    EXPECT_EQ(desc.Width, 8);
    EXPECT_EQ(desc.Levels, 2);
    // Locking level 1 returns uncompressed BGRA rows, so byte 2 of the first texel is its red
    // channel.
    auto* level1 = static_cast<const uint8_t*>(texture->LockLevel(1, &desc));
    ASSERT_NE(level1, nullptr);
    EXPECT_EQ(desc.Width, 4);
    EXPECT_EQ(level1[2], 255);
    texture->UnlockLevel(1);

    // A 16 x 16 quad over an 8 x 8 texture samples the top level magnified; the centre pixel (28,
    // 28) reads pure red.
    DrawTexturedQuad(texture, 20, 20, 36, 36);
    EXPECT_EQ(Pixel(28, 28) & 0xFFFFFF, 0xFF0000u);
    texture->Release();
}

TEST_F(GLDriver, BlendingAndDiffuseFollowTheStateBlock)
{
    state_.ZEnable = 0;
    state_.Stages[0].ColorOp = TOP_SELECTARG1;
    state_.Stages[0].ColorArg1 = TA_DIFFUSE;
    state_.Stages[0].AlphaOp = TOP_SELECTARG1;
    state_.Stages[0].AlphaArg1 = TA_DIFFUSE;
    state_.AlphaBlendEnable = 1;
    // ONE/ONE blending adds the source to the frame. Red 0xFF0000 over the blue clear 0x0000FF
    // gives 0xFF00FF.
    state_.SrcBlend = BLEND_ONE;
    state_.DestBlend = BLEND_ONE;
    driver_->ApplyRenderStateBlock(&state_);
    driver_->ClearTarget(1, 1, 0, 0, 1.0f);
    SCREENVERTEX quad[4];
    Quad(quad, 0, 0, 80, 60, 0xFFFF0000);
    driver_->DrawScreenVertices(quad, 4, PRIMITIVE_TRIANGLEFAN);
    EXPECT_EQ(Pixel(5, 5) & 0xFFFFFF, 0xFF00FFu);  // red added to the blue clear
    // Pixel (100, 100) lies outside the 80 x 60 quad, so it keeps the clear colour.
    EXPECT_EQ(Pixel(100, 100) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(GLDriver, NearerDepthWinsWhateverTheOrder)
{
    // ZEnable is left as the block sets it by default, so the depth test is what decides the
    // overlap.
    state_.Stages[0].ColorOp = TOP_SELECTARG1;
    state_.Stages[0].ColorArg1 = TA_DIFFUSE;
    driver_->ApplyRenderStateBlock(&state_);
    driver_->ClearTarget(1, 1, 0, 0, 0);
    SCREENVERTEX nearQuad[4], farQuad[4];
    Quad(nearQuad, 0, 0, 80, 120, 0xFF00FF00);
    Quad(farQuad, 40, 0, 160, 120, 0xFFFF0000);
    for (SCREENVERTEX& v : nearQuad)
        v.z = 0.2f;
    for (SCREENVERTEX& v : farQuad)
        v.z = 0.8f;
    driver_->DrawScreenVertices(nearQuad, 4, PRIMITIVE_TRIANGLEFAN);
    // The far quad is drawn second and overlaps x 40 to 80; there it fails the depth test against
    // z 0.2. Pixel (60, 60) stays green and (120, 60), covered by the far quad alone, turns red.
    driver_->DrawScreenVertices(farQuad, 4, PRIMITIVE_TRIANGLEFAN);
    EXPECT_EQ(Pixel(60, 60) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(Pixel(120, 60) & 0xFFFFFF, 0xFF0000u);
}

TEST_F(GLDriver, FogAndAlphaTestFollowTheStateBlock)
{
    state_.ZEnable = 0;
    state_.Stages[0].ColorOp = TOP_SELECTARG1;
    state_.Stages[0].ColorArg1 = TA_DIFFUSE;
    state_.Stages[0].AlphaOp = TOP_SELECTARG1;
    state_.Stages[0].AlphaArg1 = TA_DIFFUSE;
    state_.Stages[1].ColorOp = TOP_DISABLE;
    state_.FogEnable = 1;
    state_.FogStart = 0;
    state_.FogEnd = 10;
    state_.FogColor = 0x0000FF;
    state_.AlphaTestEnable = 1;
    driver_->ApplyRenderStateBlock(&state_);
    driver_->ClearTarget(1, 1, 0, 0, 0);
    SCREENVERTEX nearQuad[4], farQuad[4], faint[4];
    Quad(nearQuad, 0, 0, 50, 50, 0xFFFF0000);  // depth w = 1 / rhw = 1: one tenth fogged
    Quad(farQuad, 60, 0, 110, 50, 0xFFFF0000);
    for (SCREENVERTEX& v : farQuad)
        v.rhw = 0.1f;                         // w = 10: the fog's end
    Quad(faint, 0, 60, 50, 110, 0x40FFFFFF);  // alpha 0.25, below the reference 0.5
    driver_->DrawScreenVertices(nearQuad, 4, PRIMITIVE_TRIANGLEFAN);
    driver_->DrawScreenVertices(farQuad, 4, PRIMITIVE_TRIANGLEFAN);
    driver_->DrawScreenVertices(faint, 4, PRIMITIVE_TRIANGLEFAN);
    uint32_t nearPixel = Pixel(25, 25);
    // Linear fog from 0 to 10 at w = 1 keeps 0.9 of the colour: red 0.9 * 255 is about 230, and
    // the fog's blue 0.1 * 255 is about 25. The tolerance covers rounding.
    EXPECT_NEAR(static_cast<int>((nearPixel >> 16) & 0xFF), 230, 2);
    EXPECT_NEAR(static_cast<int>(nearPixel & 0xFF), 25, 2);
    // At w = 10 the fog is complete, so the red quad shows only the fog colour, blue.
    EXPECT_EQ(Pixel(85, 25) & 0xFFFFFF, 0x0000FFu);
    // The faint quad fails the alpha test and is never written, so its pixel keeps the black
    // clear.
    EXPECT_EQ(Pixel(25, 85) & 0xFFFFFF, 0u);
}

TEST_F(GLDriver, BackFacesAreCulledWhenOneSided)
{
    state_.ZEnable = 0;
    state_.TwoSided = 0;
    state_.Stages[0].ColorOp = TOP_SELECTARG1;
    state_.Stages[0].ColorArg1 = TA_DIFFUSE;
    driver_->ApplyRenderStateBlock(&state_);
    driver_->ClearTarget(1, 1, 0, 0, 0);
    // Clockwise on screen: front face, drawn.
    SCREENVERTEX cw[3] = {
        {10, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {50, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0}, {10, 50, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    driver_->DrawScreenVertices(cw, 3, PRIMITIVE_TRIANGLELIST);
    // Counter-clockwise: back face, culled.
    SCREENVERTEX ccw[3] = {{100, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                           {100, 50, 0, 1, 0xFFFFFFFF, 0, 0, 0},
                           {140, 10, 0, 1, 0xFFFFFFFF, 0, 0, 0}};
    driver_->DrawScreenVertices(ccw, 3, PRIMITIVE_TRIANGLELIST);
    // (15, 15) lies inside the clockwise triangle, and (105, 15) inside the counter-clockwise one,
    // which leaves only the clear colour.
    EXPECT_EQ(Pixel(15, 15) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Pixel(105, 15) & 0xFFFFFF, 0u);
}

TEST_F(GLDriver, RenderTargetFeedsThePostEffect)
{
    ScratchDir dir;
    dir.Write("shader/postfx.fx", "// built in\n");
    // Backslash separators joined onto the directory path still find the file, so Windows-style
    // paths are accepted. A file only has to exist, whatever it holds, while a missing one yields
    // no effect.
    DriverEffect* effect = driver_->CreateEffect((dir.Path() + "\\shader\\postfx.fx").c_str(), "");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(driver_->CreateEffect((dir / "shader/missing.fx").c_str(), ""), nullptr);
    EffectHandle frame = effect->GetParameterByName("FrameBuffer");
    EffectHandle pw = effect->GetParameterByName("PixelWidth");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(effect->GetParameterByName("NoSuchConstant"), nullptr);

    DRIVERMODE size;
    size.Width = 160;
    size.Height = 120;
    DriverRenderTarget* target = driver_->CreateRenderTarget(&size);
    ASSERT_NE(target, nullptr);
    driver_->SetRenderTarget(target);
    // The render target is cleared to green and its scene ended before the frame becomes the
    // target again and is cleared to black.
    driver_->ClearTarget(1, 1, 0, 1.0f, 0);
    driver_->EndDeviceScene();
    driver_->SetRenderTarget(nullptr);
    driver_->ClearTarget(1, 1, 0, 0, 0);

    state_.ZEnable = 0;
    state_.AlphaBlendEnable = 0;
    driver_->ApplyRenderStateBlock(&state_);
    // The target is bound as the effect's FrameBuffer texture, and PixelWidth gets one pixel's
    // width at 160 wide.
    effect->SetTexture(frame, target);
    float onePixel = 1.0f / 160;
    effect->SetFloat(&pw, &onePixel);
    SCREENVERTEX quad[4];
    Quad(quad, 0, 0, 160, 120, 0xFFFFFFFF);
    // Each pass the effect reports draws the full-screen quad. A green centre shows the target's
    // content reached the frame through the effect.
    int passes = effect->BeginEffect();
    for (int i = 0; i < passes; ++i) {
        effect->ApplyPass(static_cast<uint32_t>(i));
        driver_->DrawScreenVertices(quad, 4, PRIMITIVE_TRIANGLEFAN);
    }
    effect->EndEffect();
    EXPECT_EQ(Pixel(80, 60) & 0xFFFFFF, 0x00FF00u);
    effect->Release();
    target->Release();
}

TEST_F(GLDriver, BufferDrawsThroughTheDiffuseEffect)
{
    ScratchDir dir;
    dir.Write("diffuse.fx", "x");
    dir.Write("white.tga", std::vector<uint8_t>{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 255, 255, 255});
    DriverEffect* effect = driver_->CreateEffect((dir / "diffuse.fx").c_str(), "");
    ASSERT_NE(effect, nullptr);
    DriverTexture* white = driver_->CreateTextureFromFile((dir / "white.tga").c_str(), 1);
    ASSERT_NE(white, nullptr);
    // A 1 x 1 white texture on stage 0 keeps any texture sample from altering the vertex colour.
    white->BindToStage(0);

    DriverBuffer* buffer = driver_->CreateBuffer(3, 0);
    ASSERT_NE(buffer, nullptr);
    BATCHVERTEX* v = buffer->LockVertices(0, 3);
    ASSERT_NE(v, nullptr);
    // A triangle in clip space (identity matrices), clockwise on screen,
    // baked colour 0x00FF8000 drawn by the static variant.
    v[0] = BATCHVERTEX{-1, 1, 0.5f, 0, 1, 0, 0x00FF8000, 0xFFFFFFFF, 0, 0, {0, 0}};
    v[1] = BATCHVERTEX{1, 1, 0.5f, 0, 1, 0, 0x00FF8000, 0xFFFFFFFF, 1, 0, {0, 0}};
    v[2] = BATCHVERTEX{-1, -1, 0.5f, 0, 1, 0, 0x00FF8000, 0xFFFFFFFF, 0, 1, {0, 0}};
    buffer->UnlockVertices();  // no range set: the whole buffer draws

    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const float one = 1.0f;
    // Every matrix the effect uses is set to identity, so positions pass through unchanged.
    for (const char* m : {"TM", "TMWorld", "TMSunRot"}) {
        EffectHandle h = effect->GetParameterByName(m);
        effect->SetMatrix(&h, identity);
    }
    EffectHandle dimmed = effect->GetParameterByName("Dimmed");
    effect->SetFloat(&dimmed, &one);
    EffectHandle sunState = effect->GetParameterByName("SunState");
    effect->SetFloat(&sunState, &one);

    state_.ZEnable = 0;
    driver_->ApplyRenderStateBlock(&state_);
    driver_->ClearTarget(1, 1, 0, 0, 0);
    effect->BeginEffect();
    effect->ApplyPass(0);
    buffer->DrawBuffer();
    effect->EndEffect();
    // Upper-left half of the screen: the diffuse effect's sun-lit vertex
    // colour (ambient and sun are zero, so the baked colour decides).
    EXPECT_EQ(Pixel(20, 20) & 0xFFFFFF, 0xFF8000u);
    // The lower-right pixel lies outside the triangle and keeps the black clear.
    EXPECT_EQ(Pixel(150, 110) & 0xFFFFFF, 0u);
    buffer->Release();
    white->Release();
    effect->Release();
}

TEST_F(GLDriver, TextureLevelsLockAsBgraRows)
{
    SURFACEDESC format;
    format.HasAlpha = 1;
    DriverTexture* texture = driver_->CreateTexture(8, 4, &format);
    ASSERT_NE(texture, nullptr);
    SURFACEDESC desc;
    auto* pixels = static_cast<uint8_t*>(texture->LockLevel(0, &desc));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(desc.Width, 8);
    EXPECT_EQ(desc.Height, 4);
    // 8 texels of 4 bytes give a 32-byte pitch.
    EXPECT_EQ(desc.Pitch, 32);
    pixels[0] = 7;
    texture->UnlockLevel(0);
    // The texture was created with one level only, so asking for level 1 yields null.
    EXPECT_EQ(texture->LockLevel(1, &desc), nullptr);
    auto* again = static_cast<uint8_t*>(texture->LockLevel(0, &desc));
    // The byte written before unlock is still there after a second lock, so the unlock kept it.
    EXPECT_EQ(again[0], 7);
    texture->UnlockLevel(0);
    texture->Release();
}

TEST_F(GLDriver, MessagePumpDeliversCloseActivationAndKeys)
{
    // Both the recorded messages and any quit state left by an earlier test are reset first, since
    // both outlive a single test.
    Messages.clear();
    ResetQuitMessage();
    Uint32 id = SDL_GetWindowID(static_cast<SDL_Window*>(window_));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Focus lost and focus gained should reach the callback as WM_ACTIVATEAPP with wparam 0 and 1.
    SDL_PushEvent(&e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&e);
    SDL_Event k{};
    k.type = SDL_KEYUP;
    k.key.windowID = id;
    k.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&k);
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // an interrupt asks the program as a whole
    // SDL_QUIT is expected to arrive as a second WM_CLOSE, the same as a window close.
    SDL_PushEvent(&quit);
    EXPECT_TRUE(PumpMessages());
    // The window system may add focus events of its own; ours arrive in order.
    const std::vector<uint32_t> expected = {WM_ACTIVATEAPP, 0, WM_ACTIVATEAPP, 1, WM_KEYUP, VK_F11,
                                            WM_CLOSE,       0, WM_CLOSE,       0};
    size_t found = 0;
    // The search steps by message pairs and advances through expected only on a match, so focus
    // events the window system adds between ours are skipped while order is still enforced.
    for (size_t i = 0; i + 1 < Messages.size() && found < expected.size(); i += 2)
        if (Messages[i] == expected[found] && Messages[i + 1] == expected[found + 1])
            found += 2;
    EXPECT_EQ(found, expected.size());
    // Once a quit message is posted the pump returns false. It is reset afterwards so later tests
    // in this process pump normally.
    PostQuitMessage(0);
    EXPECT_FALSE(PumpMessages());
    ResetQuitMessage();
}

}  // namespace
