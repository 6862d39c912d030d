// The engine's video call through the OpenGL driver: a video of the game
// folder, named as game data names it (backslashes, any case), plays between
// frames into the window, scaled to the mode, and the window is active after it.

#include "enginefixture.h"

#include <cstdlib>
#include <filesystem>

#include "clock.h"
#include "framepicture.h"
#include "testvideo.h"

namespace {
constexpr uint32_t BLUE = 0x1030D0;
constexpr int COLOUR_TOLERANCE = 16;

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
    const FRAMEPICTURE frame = ReadFramePicture();
    ASSERT_EQ(frame.Width, 640);
    ASSERT_EQ(frame.Height, 480);
    for (int y : {81, 240, 398})
        EXPECT_TRUE(ColorNear(frame.At(320, y), BLUE, COLOUR_TOLERANCE))
            << std::hex << frame.At(320, y) << " row " << std::dec << y;
    EXPECT_EQ(frame.At(320, 40), 0u);
    EXPECT_EQ(frame.At(320, 440), 0u);
    EXPECT_EQ(e->IsWindowActive(), 1);
    EXPECT_NE(LogText().find("Playing video 'video\\INTRO.avi'..."), std::string::npos);
}
