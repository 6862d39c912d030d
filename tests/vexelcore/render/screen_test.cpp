// The scaled screen copy through the recording driver's frame buffer.

#include "renderfixture.h"

using ScreenTest = RenderFixture;

TEST_F(ScreenTest, GrabScreenImageAveragesAndStaysInsideTheFrame)
{
    e = Start();
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            e->ColorTables[c][i] = static_cast<uint8_t>(i);  // identity gamma
    SURFACEDESC desc;
    auto* pixels = static_cast<uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    ASSERT_NE(pixels, nullptr);
    // Columns alternate white and black: every grabbed pixel averages two of each.
    for (int y = 0; y < desc.Height; ++y)
        for (int x = 0; x < desc.Width; ++x) {
            uint8_t* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(desc.Pitch) + static_cast<size_t>(x) * 4;
            const uint8_t v = (x % 2 == 0) ? 0xFF : 0;
            p[0] = p[1] = p[2] = v;
        }
    RenderDriver->UnlockFrameBuffer();
    const float w = e->CurrVMode->Width;
    std::vector<uint32_t> image;
    // A step of one pixel: samples half a step apart fall on the same column.
    e->GrabScreenImage(w, 4, 0, 0, 640, 480, image);
    ASSERT_EQ(image.size(), static_cast<size_t>(w) * 4);
    EXPECT_EQ(image[0], 0xFFFFFFu);
    EXPECT_EQ(image[1], 0u);
    // A step of two pixels: each target pixel averages a white and a black column.
    e->GrabScreenImage(w / 2, 4, 0, 0, 640, 480, image);
    EXPECT_EQ(image[0], 0x7F7F7Fu);  // (255 + 0 + 255 + 0) >> 2 = 127
    // A rectangle beyond the frame reads only pixels inside it.
    e->GrabScreenImage(8, 8, -200, -100, 900, 700, image);
    EXPECT_EQ(image.size(), 64u);
}
