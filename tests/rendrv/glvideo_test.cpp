// The OpenGL driver's video slot under a display: a video the test writes
// plays into the window scaled to the mode and is read back through the
// frame-buffer lock; a key pressed ends it after its first picture; a request
// to quit ends it and still reaches the program.

#include "gldriverfixture.h"
#include "scratchdir.h"
#include "testvideo.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr uint32_t RED = 0xE02010, BLUE = 0x1030D0;
constexpr int COLOUR_TOLERANCE = 16;

intptr_t IgnoreMessage(WindowHandle, uint32_t, uintptr_t, intptr_t) { return 0; }

class GLVideo : public GLDriverFixture {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display (run under xvfb-run)";
        ASSERT_NO_FATAL_FAILURE(OpenDriver(IgnoreMessage));
        // 2:1 pictures: in the 4:3 mode they fill rows 20 to 99.
        std::string error;
        ASSERT_TRUE(WriteTestVideo(dir_ / "clip.avi", 64, 32, 25, {RED, BLUE, BLUE}, error)) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // A green screen before, so the bands the video leaves show.
        driver_->ClearTarget(0, 1, 0.0f, 1.0f, 0.0f);
        driver_->Present();
    }
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) >
                COLOUR_TOLERANCE)
                return false;
        return true;
    }

    static void Push(uint32_t type)
    {
        SDL_Event event{};
        event.type = type;
        if (type == SDL_KEYDOWN)
            event.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&event);
    }

    ScratchDir dir_;
};

}  // namespace

TEST_F(GLVideo, PlaysToItsEndScaledToTheMode)
{
    driver_->PlayVideoFile((dir_ / "clip.avi").c_str(), 0, 1.0f, 1.0f);
    for (int y : {21, 60, 98})
        for (int x : {1, 80, 158})
            EXPECT_TRUE(Near(Pixel(x, y), BLUE)) << x << "," << y << ": " << std::hex << Pixel(x, y);
    // The bands above and below are black, the green before is gone.
    for (int y : {2, 18, 101, 117})
        EXPECT_EQ(Pixel(80, y) & 0xFFFFFF, 0u) << y;
}

TEST_F(GLVideo, AKeyEndsItAfterTheFirstPicture)
{
    Push(SDL_KEYDOWN);
    driver_->PlayVideoFile((dir_ / "clip.avi").c_str(), 0, 1.0f, 1.0f);
    EXPECT_TRUE(Near(Pixel(80, 60), RED)) << std::hex << Pixel(80, 60);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYDOWN), 0);  // the key was the video's
}

TEST_F(GLVideo, AQuitRequestEndsItAndReachesTheProgram)
{
    Push(SDL_QUIT);
    driver_->PlayVideoFile((dir_ / "clip.avi").c_str(), 0, 1.0f, 1.0f);
    EXPECT_TRUE(Near(Pixel(80, 60), RED)) << std::hex << Pixel(80, 60);
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
}

TEST_F(GLVideo, AFileThatCannotPlayLeavesTheScreen)
{
    dir_.Write("broken.avi", std::string("RIFF broken"));
    driver_->PlayVideoFile((dir_ / "broken.avi").c_str(), 0, 1.0f, 1.0f);
    driver_->PlayVideoFile((dir_ / "missing.avi").c_str(), 0, 1.0f, 1.0f);
    EXPECT_EQ(Pixel(80, 60) & 0xFFFFFF, 0x00FF00u);
}
