// The video player on the test clock: pictures shown at their times, a key
// ending playback, the end of the file ending it, files that cannot play, and
// where a picture goes on the screen.

#include "clock.h"
#include "hanglimit.h"
#include "scratchdir.h"
#include "testvideo.h"
#include "videoplayer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

namespace {

constexpr uint32_t RED = 0xE02010, BLUE = 0x1030D0;
constexpr int RATE = 25;              // pictures a second: one every 40 ms
constexpr int COLOUR_TOLERANCE = 16;  // per channel, after MPEG-4 and back

// A screen that notes what it is shown and when, and reports a key once a
// given number of pictures has been shown.
class NotingScreen : public VideoScreen {
public:
    NotingScreen(ManualClock& clock, size_t keyAfter) : clock_(clock), keyAfter_(keyAfter) {}
    int Width() const override { return 160; }
    int Height() const override { return 120; }
    void Show(const uint8_t* bgra, int pitch, const VideoRect& rect) override
    {
        Times.push_back(clock_.Milliseconds());
        const uint8_t* p = bgra + (rect.Height / 2) * pitch + (rect.Width / 2) * 4;
        Colours.push_back((uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0]);
        Rect = rect;
    }
    bool Interrupted() override { return Times.size() >= keyAfter_; }

    std::vector<uint32_t> Times, Colours;
    VideoRect Rect;

private:
    ManualClock& clock_;
    size_t keyAfter_;
};

bool Near(uint32_t a, uint32_t b)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > COLOUR_TOLERANCE)
            return false;
    return true;
}

class VideoPlayerTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteTestVideo(dir / "clip.avi", 64, 32, RATE, {RED, BLUE, BLUE, BLUE}, error)) << error;
    }
    ScratchDir dir;
    ManualClock clock;
};

}  // namespace

TEST_F(VideoPlayerTest, ShowsEachPictureAtItsTimeAndEndsWithTheFile)
{
    NotingScreen screen(clock, 1000);
    std::string error;
    EXPECT_EQ(PlayVideo(dir / "clip.avi", screen, clock, 1.0f, 1.0f, error), VideoEnd::Finished) << error;
    EXPECT_EQ(screen.Times, (std::vector<uint32_t>{0, 40, 80, 120}));
    ASSERT_EQ(screen.Colours.size(), 4u);
    EXPECT_TRUE(Near(screen.Colours[0], RED)) << std::hex << screen.Colours[0];
    EXPECT_TRUE(Near(screen.Colours[3], BLUE)) << std::hex << screen.Colours[3];
    // The last picture stays for its time.
    EXPECT_EQ(clock.Milliseconds(), 160u);
    // 2:1 into 4:3: the whole width, centred.
    EXPECT_EQ(screen.Rect.X, 0);
    EXPECT_EQ(screen.Rect.Y, 20);
    EXPECT_EQ(screen.Rect.Width, 160);
    EXPECT_EQ(screen.Rect.Height, 80);
}

TEST_F(VideoPlayerTest, AKeyEndsPlaybackAtOnce)
{
    for (size_t keyAfter : {1u, 2u, 3u}) {
        ManualClock c;
        NotingScreen screen(c, keyAfter);
        std::string error;
        EXPECT_EQ(PlayVideo(dir / "clip.avi", screen, c, 1.0f, 1.0f, error), VideoEnd::Interrupted);
        EXPECT_EQ(screen.Times.size(), keyAfter);
        // Ended when the key came, not when the next picture was due.
        EXPECT_EQ(c.Milliseconds(), screen.Times.back()) << keyAfter;
    }
}

TEST_F(VideoPlayerTest, FilesThatCannotPlayFailWithTheReason)
{
    dir.Write("text.avi", std::string("not a video at all"));
    dir.Write("cut.avi", dir.Read("clip.avi").substr(0, 300));
    const struct {
        const char* Name;
        const char* Reason;
    } cases[] = {
        {"missing.avi", "cannot open the video"},
        {"text.avi", "cannot open the video"},
        {"cut.avi", ""},
    };
    for (const auto& c : cases) {
        NotingScreen screen(clock, 1000);
        std::string error;
        EXPECT_EQ(PlayVideo(dir / c.Name, screen, clock, 1.0f, 1.0f, error), VideoEnd::Failed) << c.Name;
        EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
        EXPECT_TRUE(screen.Times.empty()) << c.Name;
    }
}

// A pipe named as the video is not opened: the open would wait for a writer.
// Run in a child that would hang there without the check; it must end by itself.
TEST_F(VideoPlayerTest, APipeIsNoVideo)
{
    ASSERT_EQ(mkfifo((dir / "pipe.avi").c_str(), 0600), 0);
    const std::string expected = "cannot open the video: " + (dir / "pipe.avi") + " is a named pipe, not a file";
    EXPECT_EXIT(
        {
            LimitChildTime();
            NotingScreen screen(clock, 1000);
            std::string error;
            const bool failed = PlayVideo(dir / "pipe.avi", screen, clock, 1.0f, 1.0f, error) == VideoEnd::Failed;
            std::_Exit(failed && error == expected && screen.Times.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(VideoFit, PicturesFitTheScreenAtTheirAspectRatio)
{
    const struct {
        int W, H, ScreenW, ScreenH;
        float ScaleX, ScaleY;
        VideoRect Expected;
    } cases[] = {
        {640, 480, 640, 480, 1, 1, {0, 0, 640, 480}},    // the mode itself
        {320, 240, 1024, 768, 1, 1, {0, 0, 1024, 768}},  // scaled up
        {640, 360, 640, 480, 1, 1, {0, 60, 640, 360}},   // wide: bands above and below
        {480, 480, 640, 480, 1, 1, {80, 0, 480, 480}},   // narrow: bands left and right
        {640, 480, 640, 480, 0.5f, 0.5f, {160, 120, 320, 240}},
        {640, 480, 640, 480, 2, 2, {0, 0, 640, 480}},  // never beyond the screen
        {0, 480, 640, 480, 1, 1, {0, 0, 0, 0}},        // no picture
    };
    for (const auto& c : cases) {
        const VideoRect r = FitVideo(c.W, c.H, c.ScreenW, c.ScreenH, c.ScaleX, c.ScaleY);
        EXPECT_EQ(r.X, c.Expected.X) << c.W << "x" << c.H;
        EXPECT_EQ(r.Y, c.Expected.Y) << c.W << "x" << c.H;
        EXPECT_EQ(r.Width, c.Expected.Width) << c.W << "x" << c.H;
        EXPECT_EQ(r.Height, c.Expected.Height) << c.W << "x" << c.H;
    }
}
