// The boxes of the current set through the OpenGL driver under a display: the
// frame buffer, read through its lock, shows box 1 in reds and box 2 in blues
// where the camera sees them, and the same pixels lose that colour when the
// sets are gone; the screen line of frame output that cannot start.

#include "stuntfixture.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine.h"
#include "framepicture.h"
#include "logfile.h"
#include "stunt.h"
#include "stuntsets.h"

using StuntForgeGl = StuntFixture;

TEST_F(StuntForgeGl, TheBoxesShowWhereTheCameraLooksAndGoWithTheSets)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Start();
    ASSERT_EQ(StuntsInfo.NumSets, 2);
    // The first set: box 1 at (10, 1, -10), box 2 at (10, 4, -22), both 8 x 2 x 2.
    for (int turn = 0; turn < 2; ++turn) {
        if (turn == 1) {
            // Turn the camera with the left button held in the view.
            MoveMouseTo(100, 200);
            UpdateStep();
            SetLeftButton(true);
            UpdateStep();
            MoveMouseTo(140, 210);
            UpdateStep();
            SetLeftButton(false);
            UpdateStep();
        }
        StuntsInfo.NumSets = 2;
        UpdateStuntControls();
        Settle();
        const FRAMEPICTURE shown = ReadFramePicture();
        ASSERT_GT(shown.Width, 0);
        // The middle of each top face (box 1's outline runs along its edges).
        const PICTUREPOINT box1 = ProjectToPicture(shown, BK3DVECTOR(10, 2, -10));
        const PICTUREPOINT box2 = ProjectToPicture(shown, BK3DVECTOR(10, 5, -22));
        const PICTUREPOINT away = {20, 80};  // below the set slider's strip, left of the tile
        StuntsInfo.NumSets = 0;
        UpdateStuntControls();
        Settle();
        const FRAMEPICTURE hidden = ReadFramePicture();
        for (const PICTUREPOINT& p : {box1, box2, away})
            ASSERT_TRUE(shown.Contains(p.X, p.Y)) << p.X << "," << p.Y;
        // Box 1 adds reds, box 2 blues; away from them nothing changes.
        const int red1 = shown.Red(box1.X, box1.Y) - hidden.Red(box1.X, box1.Y);
        const int blue1 = shown.Blue(box1.X, box1.Y) - hidden.Blue(box1.X, box1.Y);
        const int red2 = shown.Red(box2.X, box2.Y) - hidden.Red(box2.X, box2.Y);
        const int blue2 = shown.Blue(box2.X, box2.Y) - hidden.Blue(box2.X, box2.Y);
        EXPECT_GT(red1, 40) << "turn " << turn;
        EXPECT_GT(red1, blue1 + 20) << "turn " << turn;
        EXPECT_GT(blue2, 40) << "turn " << turn;
        EXPECT_GT(blue2, red2 + 20) << "turn " << turn;
        EXPECT_EQ(shown.Red(away.X, away.Y), hidden.Red(away.X, away.Y));
        EXPECT_EQ(shown.Blue(away.X, away.Y), hidden.Blue(away.X, away.Y));
    }
}

// The current set's number ("1/2") shows on the screen right of the set
// slider, and goes when the slider shows no values.
TEST_F(StuntForgeGl, TheSetNumberShowsBesideItsSlider)
{
    Start();
    Settle();
    ExpectSliderNumberShows("sldBFLStuntSets");
}

// Frame output that cannot start says so in a screen line at the top left,
// drawn over the page in the report's colour, until the line's time is up.
TEST_F(StuntForgeGl, FrameOutputThatCannotStartSaysSoOnTheScreen)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Start();
    std::filesystem::remove_all(root + "/VidOutput");
    WriteFile(root + "/VidOutput", "a file where the folder goes");
    Settle();
    const FRAMEPICTURE before = ReadFramePicture();
    Input->PressKey("Left Shift");
    Input->PressKey("Left Ctrl");
    Tap("F");
    Input->ReleaseKey("Left Ctrl");
    Input->ReleaseKey("Left Shift");
    ASSERT_EQ(BKRender->GetFrameOutputMode(), 0);
    BKLog->AgeScreenLines(1.0f);  // past its fade-in
    Frame();
    const FRAMEPICTURE shown = ReadFramePicture();
    BKLog->AgeScreenLines(SCREENLINE_LIFETIME);
    Frame();
    const FRAMEPICTURE gone = ReadFramePicture();
    // The first line's glyphs, from (10, 10) and 7 units high (the text is far
    // longer than 150 units): pixels redder than the page once the line's
    // time is up, and none before the line was said.
    const PICTUREREGION line = PageRegion(shown, 10, 10, 160, 20);
    const auto reddened = [&line, &gone](const FRAMEPICTURE& picture) {
        int n = 0;
        for (int y = line.Top; y < line.Bottom; ++y)
            for (int x = line.Left; x < line.Right; ++x)
                n += picture.Red(x, y) - gone.Red(x, y) > 40 && picture.Red(x, y) > picture.Blue(x, y);
        return n;
    };
    EXPECT_GT(reddened(shown), 100);
    EXPECT_EQ(reddened(before), 0);
}
