// The engine's video call through the OpenGL driver: a video of the game
// folder, named as game data names it (backslashes, any case), plays between
// frames into the window, scaled to the mode, and the window is active after it.

#include "enginefixture.h"

#include <cstdlib>
#include <filesystem>

#include "clock.h"
#include "testvideo.h"

namespace {
constexpr uint32_t BLUE = 0x1030D0;
constexpr int COLOUR_TOLERANCE = 16;

uint32_t Pixel(int x, int y)
{
    SURFACEDESC desc;
    const auto* pixels = static_cast<const uint8_t*>(RenderDriver->LockFrameBuffer(&desc));
    if (!pixels)
        return 0xDEADBEEF;
    const uint8_t* p = pixels + static_cast<size_t>(y) * static_cast<size_t>(desc.Pitch) + static_cast<size_t>(x) * 4;
    const uint32_t v = (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
    RenderDriver->UnlockFrameBuffer();
    return v;
}
}  // namespace

TEST_F(EngineFixture, PlayVideoShowsTheGamesVideoScaledToTheMode)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    std::filesystem::create_directories(root + "/Video");
    std::string error;
    ASSERT_TRUE(WriteTestVideo(root + "/Video/Intro.avi", 64, 32, 25, {BLUE, BLUE}, error)) << error;
    ManualClock clock;  // the engine's wait before the video takes no time
    SetClock(&clock);
    RenderEngine* e = Start();
    e->SetWindowActive(0);
    e->PlayVideo("video\\INTRO.avi");
    SetClock(nullptr);
    EXPECT_GE(clock.Milliseconds(), 250u);
    // 2:1 in the 640 x 480 window: rows 80 to 399, black above and below.
    for (int y : {81, 240, 398}) {
        const uint32_t p = Pixel(320, y);
        for (int shift : {0, 8, 16})
            EXPECT_NEAR(static_cast<int>((p >> shift) & 0xFF), static_cast<int>((BLUE >> shift) & 0xFF),
                        COLOUR_TOLERANCE)
                << y;
    }
    EXPECT_EQ(Pixel(320, 40), 0u);
    EXPECT_EQ(Pixel(320, 440), 0u);
    EXPECT_EQ(e->IsWindowActive(), 1);
    EXPECT_NE(LogText().find("Playing video 'video\\INTRO.avi'..."), std::string::npos);
}
