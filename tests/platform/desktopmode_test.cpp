// Reading the desktop's mode leaves SDL's video started for the window that
// follows: started again, it would connect to the display a second time.
#include "desktopmode.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

TEST(DesktopMode, ReadingItLeavesTheVideoUpForTheWindow)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    DesktopMode mode;
    ASSERT_TRUE(QueryDesktopMode(mode));
    EXPECT_GT(mode.Width, 0);
    EXPECT_GT(mode.Height, 0);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
