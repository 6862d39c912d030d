// A frame with a picture and a text drawn through the OpenGL driver, read back
// through the frame-buffer lock and compared with a golden image (every fourth
// pixel of each fourth row) within a small tolerance.

#include "enginefixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "bytereader.h"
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

    SURFACEDESC desc;
    const auto* pixels = static_cast<const uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    ASSERT_NE(pixels, nullptr);
    const int w = desc.Width / STEP, h = desc.Height / STEP;
    std::vector<uint32_t> sampled(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = pixels + static_cast<size_t>(y * STEP) * static_cast<size_t>(desc.Pitch) +
                               static_cast<size_t>(x * STEP) * 4;
            sampled[static_cast<size_t>(y * w + x)] =
                0xFF000000u | (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
        }
    RenderDriver->UnlockFrameBuffer();
    if (std::getenv("BRAKKON_UPDATE_GOLDEN")) {
        const std::vector<uint8_t> tga = MakeSampleTGA(w, h, sampled.data());
        std::ofstream(GOLDEN, std::ios::binary)
            .write(reinterpret_cast<const char*>(tga.data()), static_cast<std::streamsize>(tga.size()));
    }
    std::vector<uint8_t> golden;
    std::string error;
    ASSERT_TRUE(LoadFileBytes(GOLDEN, golden, error)) << error;
    ByteReader r(golden, GOLDEN);
    r.Skip(12);
    ASSERT_EQ(r.U16(), w);
    ASSERT_EQ(r.U16(), h);
    r.Skip(2);
    int differing = 0;
    for (int y = h - 1; y >= 0; --y)  // the golden rows run from the bottom
        for (int x = 0; x < w; ++x) {
            const uint32_t g = r.U32(), s = sampled[static_cast<size_t>(y * w + x)];
            for (int shift : {0, 8, 16})
                if (std::abs(static_cast<int>((g >> shift) & 0xFF) - static_cast<int>((s >> shift) & 0xFF)) >
                    TOLERANCE) {
                    ++differing;
                    break;
                }
        }
    EXPECT_LE(differing, w * h / 200) << "pixels differing from the golden frame";
    // The picture really shows: its middle is the brick colour, the band around it black.
    const uint32_t middle = sampled[static_cast<size_t>((150 / STEP) * w + 200 / STEP)];
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFF), 0xB0, TOLERANCE);
    EXPECT_EQ(sampled[static_cast<size_t>((20 / STEP) * w + 20 / STEP)] & 0xFFFFFF, 0u);
}
