// shapeview with the OpenGL driver under a display: the screenshot key (F5)
// reads the frame buffer through its lock; the model's own screen region shows
// the car's paint and glass while the model is shown and not once every mesh is
// hidden; the sky box fills the band above the horizon from edge to edge.
#include <gtest/gtest.h>

#include <filesystem>

#include "framepicture.h"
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
