/*
 * Adds frame pictures to the render fixture. SetUp skips the test when no DISPLAY is set.
 * SolidTexture and WritePictureTexture write TGA files under the fixture's root, and SolidTexture
 * also references the texture it wrote. Frame wraps one draw in BeginScene/EndScene, flushes every
 * deferred queue, presents, and reads the picture back. Region2D maps 640 x 480 units onto the
 * current video mode, and ExpectShownThenHidden compares a frame drawn with a fixture against one
 * drawn without it.
 */
#include "picturefixture.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "filesave.h"
#include "sampleengine.h"
#include "shadinginfo.h"

void PictureFixture::SetUp()
{
    RenderFixture::SetUp();
    // Only the variable's presence is checked, not whether the display answers; the skip comes
    // after the base SetUp has run.
    if (!HasDisplay())
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
}

bool PictureFixture::HasDisplay() const { return std::getenv("DISPLAY") != nullptr; }

uint16_t PictureFixture::SolidTexture(const char* name, uint32_t color)
{
    constexpr int size = 16;
    const std::string file = std::string("pictest/") + name;
    WritePictureTexture(file, size, size, std::vector<uint32_t>(size * size, color));
    return Texture((file + ".tga").c_str());
}

void PictureFixture::WritePictureTexture(const std::string& name, int width, int height,
                                         const std::vector<uint32_t>& pixels)
{
    std::vector<uint32_t> argb(pixels);
    // Callers pass 0x00RRGGBB, so the alpha byte is forced to 0xFF, which makes every written
    // pixel opaque.
    for (uint32_t& c : argb)
        c |= 0xFF000000u;
    const std::filesystem::path path = root + "/Textures/" + name + ".tga";
    // Names such as "pictest/red" need their subfolder to exist before the file is saved.
    std::filesystem::create_directories(path.parent_path());
    std::string error;
    EXPECT_TRUE(SaveFileWhole(path.string(), MakeSampleTGA(width, height, argb.data()), error)) << error;
}

FRAMEPICTURE PictureFixture::Frame(const std::function<void()>& draw)
{
    e->BeginScene();
    if (draw)
        draw();
    // Deferred draws (texture batches, the alpha cache, corona sprites) reach the frame only when
    // flushed, so they must be flushed before EndScene or the picture would lack them.
    e->FlushTextureBatches();
    e->FlushAlphaCache();
    e->FlushCoronaSprites();
    e->EndScene();
    e->PresentFrame();
    return ReadFramePicture();
}

PICTUREREGION PictureFixture::Region2D(float x1, float y1, float x2, float y2) const
{
    const float sx = static_cast<float>(e->CurrVMode->Width) / 640.0f;
    const float sy = static_cast<float>(e->CurrVMode->Height) / 480.0f;
    // Each corner is truncated. At 800 x 600 the scale is 1.25, so x1 = 90 gives 112.5, which
    // becomes 112.
    return {static_cast<int>(x1 * sx), static_cast<int>(y1 * sy), static_cast<int>(x2 * sx), static_cast<int>(y2 * sy)};
}

void PictureFixture::DrawScreenQuad(float x1, float y1, float x2, float y2, float depth, uint32_t color,
                                    uint16_t texture)
{
    const float xy[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    DUALTEXVERTEX quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = DUALTEXVERTEX{xy[i][0], xy[i][1], depth, 1.0f, 0, 0xFF000000, 0, 0, 0, 0};
    BK3DPOLYGON tris[2];
    tris[0].P1 = 0, tris[0].P2 = 1, tris[0].P3 = 2;
    tris[1].P1 = 0, tris[1].P2 = 2, tris[1].P3 = 3;
    for (BK3DPOLYGON& t : tris)
        t.Color1 = t.Color2 = t.Color3 = 0xFF000000u | color;
    BK3DVERTEX source[4] = {};
    e->RenderPolygons(2, tris, 4, source, quad, texture, nullptr, 1.0f, SHADER_DIFFUSE);
}

void ExpectShownThenHidden(const FRAMEPICTURE& shown, const FRAMEPICTURE& hidden, PICTUREREGION region, uint32_t color,
                           int tolerance, const char* what)
{
    ASSERT_GT(shown.Width, 0) << what;
    // The inner box drops 3 pixels per side so that edge blending is not counted. The ring 4 to 12
    // pixels outside the region may hold at most 2% of the colour, and so may the hidden frame's
    // inner box.
    const PICTUREREGION inner = Shrink(region, 3);
    EXPECT_GT(ColorShare(shown, inner, color, tolerance), 0.95) << what;
    EXPECT_LT(RingColorShare(shown, region, 4, 12, color, tolerance), 0.02) << what;
    EXPECT_LT(ColorShare(hidden, inner, color, tolerance), 0.02) << what;
}
