// Frames of the OpenGL driver under a display: the sky box, a lit polygon
// through the texture batches, and a screenshot file against the frame
// buffer it was taken from.

#include "picturefixture.h"

#include <cstdlib>
#include <filesystem>

#include "bytereader.h"
#include "shadinginfo.h"

namespace {

constexpr uint32_t SAMPLE_SKY = 0x6080C0, ORANGE = 0xFF8000, BLACK = 0;
constexpr int TOLERANCE = 24;

}  // namespace

using RenderFrameTest = PictureFixture;

TEST_F(RenderFrameTest, SkyBoxAndLitPolygonShowAndScreenshotMatchesTheFrame)
{
    e = Start();
    e->SunRotation = BK3DMATRIX();
    // A cut: the frame shows this placement alone, whatever the timer's blend.
    e->Camera.SetCameraPositionXYZ(0, 1, 0);
    e->Camera.CameraCut();
    e->Camera.StoreCameraSnapshot();
    const uint16_t plain = Texture("colwhite.tga");
    // A lit polygon: a white texture under orange corner colours, over the sky.
    const FRAMEPICTURE frame = Frame([&] {
        e->RenderSkyBox();
        DrawScreenQuad(250, 300, 390, 440, 0.5f, ORANGE, plain);
    });
    ASSERT_GT(frame.Width, 0);
    // The camera looks along the horizon: the sky's front side fills the frame
    // above the horizon from edge to edge; below the sides' lower edge the
    // frame stays clear.
    EXPECT_GT(ColorShare(frame, Region2D(0, 100, 640, 220), SAMPLE_SKY, TOLERANCE), 0.99);
    EXPECT_EQ(ColorShare(frame, Region2D(0, 280, 230, 480), BLACK, 0), 1.0);
    // The polygon shows its corner colour where it was drawn.
    EXPECT_GT(ColorShare(frame, Region2D(255, 305, 385, 435), ORANGE, TOLERANCE), 0.99);

    // The screenshot holds the same frame, bottom row first, through the gamma tables.
    e->TakeScreenshot("");
    std::vector<uint8_t> file;
    std::string error;
    ASSERT_TRUE(LoadFileBytes(root + "/shot0000.tga", uint64_t{64} << 20, file, error)) << error;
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
