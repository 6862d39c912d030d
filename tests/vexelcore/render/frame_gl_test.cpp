// Frames of the OpenGL driver under a display: the sky box, a lit polygon
// through the texture batches, and a screenshot file against the frame
// buffer it was taken from.

#include "renderfixture.h"

#include "framepicture.h"

#include <cstdlib>
#include <filesystem>

#include "bytereader.h"
#include "shadinginfo.h"

namespace {

void ExpectColorNear(uint32_t actual, uint32_t expected, int tolerance)
{
    EXPECT_TRUE(ColorNear(actual, expected, tolerance)) << std::hex << actual << " against " << expected;
}

}  // namespace

using RenderFrameTest = RenderFixture;

TEST_F(RenderFrameTest, SkyBoxAndLitPolygonShowAndScreenshotMatchesTheFrame)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    e = Start();
    e->SunRotation = BK3DMATRIX();
    e->Camera.SetCameraPositionXYZ(0, 1, 0);
    e->Camera.StoreCameraSnapshot();
    const uint16_t plain = Texture("colwhite.tga");
    e->BeginScene();
    e->RenderSkyBox();
    // A lit polygon: a white texture under orange corner colours, over the sky.
    const float xy[4][2] = {{250, 300}, {390, 300}, {390, 440}, {250, 440}};
    DUALTEXVERTEX quad[4];
    for (int i = 0; i < 4; ++i)
        quad[i] = DUALTEXVERTEX{xy[i][0], xy[i][1], 0.5f, 1.0f, 0, 0xFF000000, 0, 0, 0, 0};
    BK3DPOLYGON tris[2];
    tris[0].P1 = 0, tris[0].P2 = 1, tris[0].P3 = 2;
    tris[1].P1 = 0, tris[1].P2 = 2, tris[1].P3 = 3;
    for (BK3DPOLYGON& t : tris)
        t.Color1 = t.Color2 = t.Color3 = 0xFFFF8000;
    BK3DVERTEX src[4] = {};
    e->RenderPolygons(2, tris, 4, src, quad, plain, nullptr, 1.0f, SHADER_DIFFUSE);
    e->FlushTextureBatches();
    e->EndScene();
    e->PresentFrame();

    const FRAMEPICTURE frame = ReadFramePicture();
    ASSERT_GT(frame.Width, 0);
    // The camera looks along the horizon: the sky's front side fills the frame
    // above the horizon; below the sides' lower edge the frame stays clear.
    ExpectColorNear(frame.At(frame.Width / 2, 160 * frame.Height / 480), 0x6080C0, 24);
    ExpectColorNear(frame.At(20, 460 * frame.Height / 480), 0, 0);
    // The polygon's middle shows its corner colour.
    ExpectColorNear(frame.At(320 * frame.Width / 640, 370 * frame.Height / 480), 0xFF8000, 24);

    // The screenshot holds the same frame, bottom row first, through the gamma tables.
    e->TakeScreenshot("");
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(LoadFileBytes(root + "/shot0000.tga", file, error)) << error;
    ASSERT_EQ(file.size(), 18 + static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height) * 4);
    ByteReader r(file, "shot0000.tga");
    r.Skip(12);
    EXPECT_EQ(r.U16(), frame.Width);
    EXPECT_EQ(r.U16(), frame.Height);
    EXPECT_EQ(r.U8(), 32);
    r.Skip(1);
    int differing = 0;
    for (int y = frame.Height - 1; y >= 0; --y)
        for (int x = 0; x < frame.Width; ++x) {
            const uint32_t v = frame.At(x, y);
            const uint32_t expected = (uint32_t{e->ColorTables[0][(v >> 16) & 0xFF]} << 16) |
                                      (uint32_t{e->ColorTables[1][(v >> 8) & 0xFF]} << 8) | e->ColorTables[2][v & 0xFF];
            if (r.U32() != expected)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}
