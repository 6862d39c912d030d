// A frame with a picture and a text drawn through the OpenGL driver, read back
// through the frame-buffer lock and compared with a golden image (every fourth
// pixel of each fourth row) within a small tolerance.

#include "enginefixture.h"

#include <cstdlib>
#include <fstream>

#include "framepicture.h"
#include "sampleengine.h"
#include "shadinginfo.h"

namespace {

const char* const GOLDEN = BRAKKON_ENGINE_GOLDEN "/frame.tga";
constexpr int STEP = 4;
constexpr int TOLERANCE = 12;  // per channel

}  // namespace

TEST_F(EngineFixture, PictureAndTextFrameMatchesGolden)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    RenderEngine* e = Start();
    e->ReferenceTexture("walls/brick.tga", 0);
    e->BeginScene();
    e->RenderBBM("gfx/fadein.tga", 1, 0, 0, 640, 480, 1.0f, SHADER_SELECTFROMTEXTURE, 0xFFFFFF);
    e->RenderBBM("walls/brick.tga", 1, 100, 100, 300, 200, 1.0f, SHADER_DIFFUSE, 0xFFFFFF);
    e->DisplayEffectText(0, 0, 3, 0, 80, 260, "Brakkon \\3Mod\\d Kit", 0xFFFFFF, 1.0f, nullptr, nullptr, 1.0f);
    e->EndScene();
    e->PresentFrame();

    const FRAMEPICTURE frame = ReadFramePicture();
    ASSERT_GT(frame.Width, 0);
    const int w = frame.Width / STEP, h = frame.Height / STEP;
    std::vector<uint32_t> sampled(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            sampled[static_cast<size_t>(y * w + x)] = 0xFF000000u | frame.At(x * STEP, y * STEP);
    if (std::getenv("BRAKKON_UPDATE_GOLDEN")) {
        const std::vector<uint8_t> tga = MakeSampleTGA(w, h, sampled.data());
        std::ofstream(GOLDEN, std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    }
    const FRAMEPICTURE golden = ReadScreenshotFile(GOLDEN);
    ASSERT_EQ(golden.Width, w) << GOLDEN;
    ASSERT_EQ(golden.Height, h) << GOLDEN;
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            differing += ColorNear(sampled[static_cast<size_t>(y * w + x)], golden.At(x, y), TOLERANCE) ? 0 : 1;
    EXPECT_LE(differing, w * h / 200) << "pixels differing from the golden frame";
    // The picture really shows: its middle is the brick colour, the band around it black.
    const uint32_t middle = sampled[static_cast<size_t>((150 / STEP) * w + 200 / STEP)];
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 0xB0, TOLERANCE);
    EXPECT_EQ(sampled[static_cast<size_t>((20 / STEP) * w + 20 / STEP)] & 0xFFFFFF, 0u);
}
