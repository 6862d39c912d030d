// shapeview with the OpenGL driver under a display: the screenshot key (F5)
// reads the frame buffer through its lock; the model's own screen region shows
// the car's paint and glass while the model is shown and not once every mesh is
// hidden; the sky box fills the band above the horizon from edge to edge; the
// mesh list shows at the top left until M hides it, the totals and the title
// at the top right; with no display to open, the start ends and says why.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "framepicture.h"
#include "privatedisplay.h"
#include "shapeview.h"
#include "shapeviewfixture.h"

namespace {

// The sample car's red paint and its green-tinted glass, textured and lit.
bool Paint(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return r >= 100 && r > g + 60 && r > b + 60;
}

bool Glass(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return g >= 60 && g > r + 10 && g > b + 10;
}

// The sample sky's light blue.
bool Sky(uint32_t c)
{
    const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return b >= 150 && b > r + 40 && b > g + 20;
}

}  // namespace

class ShapeViewGl : public ShapeViewFixture {};

TEST_F(ShapeViewGl, TheFrameBufferShowsTheModel)
{
    auto* input = new ViewerScriptInput;
    input->Script[8] = [](ViewerScriptInput& in) { in.PressKey("F5"); };
    input->Script[9] = [](ViewerScriptInput& in) {
        in.ReleaseAllKeys();
        in.PressKey("B");
    };
    input->Script[10] = [](ViewerScriptInput& in) { in.ReleaseAllKeys(); };
    input->Script[14] = [](ViewerScriptInput& in) { in.PressKey("F5"); };
    input->Script[15] = [](ViewerScriptInput& in) { in.ReleaseAllKeys(); };
    EXPECT_EQ(Run("samplecar.p3d", input), 1);

    const FRAMEPICTURE shown = ReadScreenshotFile(root + "/shot0000.tga");
    const FRAMEPICTURE hidden = ReadScreenshotFile(root + "/shot0001.tga");
    ASSERT_EQ(shown.Width, 640);
    ASSERT_EQ(shown.Height, 480);
    ASSERT_EQ(hidden.Width, 640);
    // The start camera looks at the car from behind and above, close up: its
    // body fills the lower part of the window, the rear window sits above it.
    const struct {
        const char* name;
        PICTUREREGION region;
        bool (*carries)(uint32_t);
    } parts[] = {{"body", {120, 240, 520, 380}, Paint}, {"glass", {220, 155, 420, 175}, Glass}};
    for (const auto& p : parts) {
        EXPECT_GT(RegionShare(shown, p.region, p.carries), 0.9) << p.name;
        EXPECT_EQ(RegionShare(hidden, p.region, p.carries), 0.0) << p.name;
    }
    // The sky box lies around the camera: between the overlay texts and the
    // horizon the frame is sky across its whole width, model or not.
    for (const FRAMEPICTURE* f : {&shown, &hidden})
        EXPECT_GT(RegionShare(*f, {0, 90, 640, 140}, Sky), 0.99);
}

namespace {

// Pixels of the region that differ from the sky behind the texts: the small
// glyphs blend with it, so only their presence is told, not their colour.
int TextPixels(const FRAMEPICTURE& f, PICTUREREGION r, uint32_t sky)
{
    return static_cast<int>(std::lround((1.0 - ColorShare(f, r, sky, 24)) * (r.Right - r.Left) * (r.Bottom - r.Top)));
}

}  // namespace

TEST_F(ShapeViewGl, TheMeshListGoesWithMAndTheTotalsAndTitleStay)
{
    auto* input = new ViewerScriptInput;
    FRAMEPICTURE listed, unlisted;
    input->Script[6] = [&](ViewerScriptInput& in) {
        listed = ReadFramePicture();
        in.Tap("M");
    };
    input->Script[10] = [&](ViewerScriptInput&) { unlisted = ReadFramePicture(); };
    EXPECT_EQ(Run("samplecar.p3d", input), 1);
    ASSERT_EQ(listed.Width, 640);
    ASSERT_EQ(unlisted.Width, 640);
    // The sky fills the band above the horizon, texts or not.
    const uint32_t sky = listed.At(320, 100);
    ASSERT_TRUE(Sky(sky)) << std::hex << sky;
    // The list starts at (10, 10) at the top left, one line a mesh of the
    // sample car; the totals end 20 units from the right edge at y 60, the
    // title at y 16; nothing is drawn between them.
    const PICTUREREGION list{10, 10, 160, 80}, totals{520, 60, 620, 80}, title{540, 14, 620, 40}, gap{200, 14, 440, 80};
    EXPECT_GT(TextPixels(listed, list, sky), 500);
    EXPECT_EQ(TextPixels(unlisted, list, sky), 0);
    for (const FRAMEPICTURE* f : {&listed, &unlisted}) {
        EXPECT_GT(TextPixels(*f, totals, sky), 100);
        EXPECT_GT(TextPixels(*f, title, sky), 300);
        EXPECT_EQ(TextPixels(*f, gap, sky), 0);
    }
}

// With no display to open (an ssh session without X forwarding), SDL would run
// the viewer unseen on its offscreen driver: the start ends at once as the
// render start's failure, with the reason on a line of its own.
TEST_F(ShapeViewGl, WithNoDisplayTheStartEndsAndSaysWhy)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string display = DisplayWithoutServer();
    EXPECT_EXIT(
        {
            setenv("DISPLAY", display.c_str(), 1);
            unsetenv("SDL_VIDEODRIVER");
            unsetenv("WAYLAND_DISPLAY");
            Run("samplecar.p3d", new ViewerScriptInput);
        },
        testing::ExitedWithCode(255),
        "No display could be opened: DISPLAY is \"" + display +
            "\" \\(SDL: x11 not available\\)\\.\n(.|\n)*Cannot initialize DirectX 9\\. Please make sure DirectX 9 is "
            "installed properly!");
}
