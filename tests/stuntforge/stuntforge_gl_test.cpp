// The boxes of the current set through the OpenGL driver under a display: the
// frame buffer, read through its lock, shows box 1 in reds and box 2 in blues
// where the camera sees them, and the same pixels lose that colour when the
// sets are gone.

#include "stuntfixture.h"

#include <cstdlib>
#include <vector>

#include "engine.h"
#include "framepicture.h"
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
