// tileview with the recording driver: start-up and shutdown order, the keys,
// the two rebuilds, the camera, the frame cap on the platform clock, the
// level-of-detail panel's rows, and the fatal reports.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "clock.h"
#include "controlinterface.h"
#include "engine.h"
#include "fieldobject.h"
#include "logfile.h"
#include "recordlog.h"
#include "renderoptions.h"
#include "tileview.h"
#include "tileviewfixture.h"
#include "world.h"

namespace {

// The camera place the orbit gives for the tile and the current angle, height and zoom.
BK3DVECTOR ExpectedEye()
{
    // Tile length sets both the orbit centre, which is half a length in x and minus half in z, and
    // the orbit radius, which is the length times the zoom.
    const float l = TileView.Tile->Length;
    // Converts the camera angle from a circle of 256 units into radians, so 64 units is a quarter
    // turn (pi/2).
    const float a = TileView.CameraAngle * 6.283185f / 256.0f;
    // Worked example: with angle 64 the cosine is 0 and the sine is 1. A 40-unit tile at zoom 1
    // then gives x = 20 and z = -20 - 40 = -60, with the height used directly as y.
    return BK3DVECTOR(l / 2 + l * TileView.CameraZoom * std::cos(a), TileView.CameraHeight,
                      -l / 2 - l * TileView.CameraZoom * std::sin(a));
}

// Checks the renderer's camera against the orbit formula, axis by axis, within 1e-3.
void ExpectCameraOnOrbit()
{
    const BK3DVECTOR eye = ExpectedEye();
    const BK3DVECTOR* at = BKRender->Camera.GetCameraPosition();
    EXPECT_NEAR(at->x, eye.x, 1e-3);
    EXPECT_NEAR(at->y, eye.y, 1e-3);
    EXPECT_NEAR(at->z, eye.z, 1e-3);
}

// Reads the newest line of the on-screen log, which is where a key's feedback text appears.
String LastScreenLine() { return BKLog->GetScreenLine(static_cast<uint16_t>(BKLog->GetNumScreenLines() - 1)); }

}  // namespace

// Pure rules with no running viewer: the mood cycle, the specular cycle, link colours and the
// radius texts and colours.
TEST(TileViewRules, MoodsSpecularLevelsAndLinkColours)
{
    String mood = "day.amb";
    // Starting from day, three steps go evening, morning, day, so the cycle has three moods.
    for (const char* next : {"even.amb", "morn.amb", "day.amb"})
        EXPECT_EQ(mood = NextMoodFile(mood), next);
    // A mood name outside the cycle, here night, comes back unchanged.
    EXPECT_EQ(NextMoodFile("night.amb"), "night.amb");

    const char* lines[] = {"Specular = LOW", "Specular = MEDIUM", "Specular = HIGH", "Specular = ULTRA",
                           "Specular = OFF"};
    // Five steps starting from SPECULAR_OFF pass through four levels and end on OFF again, so the
    // cycle has five states.
    uint8_t quality = SPECULAR_OFF;
    for (const char* line : lines) {
        quality = NextSpecularQuality(quality);
        EXPECT_EQ(SpecularQualityLine(quality), line);
    }
    EXPECT_EQ(quality, SPECULAR_OFF);

    // The first four rows map quality alone to a colour. The rest show that a height gap of 13
    // between the ends, in either direction, overrides the quality colour, while equal heights or
    // a gap of 8 keep it.
    struct Link {
        int16_t quality;
        float fromY, toY;
        uint32_t color;
    } links[] = {
        {0, 0, 0, 0xFF0000},    {25, 0, 0, 0xFF7F00}, {50, 0, 0, 0xFFFF00},    {100, 0, 0, 0x00FF00},
        {100, 13, 0, 0x8000FF}, {0, 0, 13, 0x8000FF}, {100, 10, 10, 0x00FF00}, {50, -8, 0, 0xFFFF00},
    };
    // The streamed values name the failing row in the report.
    for (const Link& l : links)
        EXPECT_EQ(LinkColor(l.quality, l.fromY, l.toY), l.color) << l.quality << " " << l.fromY << " " << l.toY;

    // Code 0 has empty text and 0xFFFFFF; codes 1 to 4 each have their own text and colour. Codes
    // outside 0 to 4 are used further down to provoke a fatal report.
    struct Radius {
        int code;
        const char* text;
        uint32_t color;
    } radii[] = {{0, "", 0xFFFFFF},
                 {1, "=veryclose", 0xFF0000},
                 {2, "=close", 0xFF991F},
                 {3, "=loose", 0x2CD6D6},
                 {4, "=free", 0x341FFF}};
    for (const Radius& r : radii) {
        EXPECT_STREQ(RadiusText(r.code), r.text);
        EXPECT_EQ(RadiusColor(r.code), r.color);
    }
}

// Distinct suite name over the shared fixture, so runs of the viewer are grouped apart from the
// pure rule tests.
class TileViewRun : public TileViewFixture {};

// One scripted run of the street tile. Each Script entry is keyed by frame number: a key tapped in
// one entry is checked two frames later. Frame 1000 is only a backstop, since Escape closes the
// run first.
TEST_F(TileViewRun, StreetKeysRebuildsCameraAndShutdownOrder)
{
    auto* input = new ViewerScriptInput;
    // Captured by reference and filled at frame 2, because the starting specular level comes from
    // the renderer rather than from a constant.
    uint8_t startQuality = 0;
    float angle = 0;
    // Frame 2 checks the start-up state: the tile and the flare are in the world, the camera
    // defaults are 64, 7 and 1, and the renderer settings are in place before any key is pressed.
    input->Script[2] = [&](ViewerScriptInput& in) {
        ASSERT_NE(TileView.Tile, nullptr);
        EXPECT_EQ(BKWorld->FindObject("testfield"), TileView.Tile);
        EXPECT_NE(BKWorld->FindObject("flare"), nullptr);
        EXPECT_EQ(MoodFile, "day.amb");
        EXPECT_EQ(ShowAIInfo, 0);
        EXPECT_EQ(AutoRotate, 0);
        EXPECT_FLOAT_EQ(TileView.CameraAngle, 64.0f);
        EXPECT_FLOAT_EQ(TileView.CameraHeight, 7.0f);
        EXPECT_FLOAT_EQ(TileView.CameraZoom, 1.0f);
        EXPECT_EQ(BKRender->GetTextureStatistics(), 1);
        EXPECT_FLOAT_EQ(BKRender->GetViewRange(), 1000.0f);
        EXPECT_EQ(BKRender->GetVegetationMode(), 4);
        EXPECT_EQ(BKRender->GetBestLodLevel(), 3);
        EXPECT_GT(TileView.Tile->GetNumVegetation(), 0);
        ExpectCameraOnOrbit();
        startQuality = BKRender->GetSpecularQuality();
        // N switches ShowAIInfo from 0 to 1, checked at frame 4.
        in.Tap("N");
    };
    input->Script[4] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(ShowAIInfo, 1);
        in.Tap("X");
    };
    // X three times: evening, morning, day again; each time the tile and the flare are made again.
    const char* moods[] = {"even.amb", "morn.amb", "day.amb"};
    // Frames 6, 8 and 10. i is captured by value so each callback keeps its own index; moods stays
    // alive for the whole Run because Run returns only after the viewer closes.
    for (int i = 0; i < 3; ++i)
        input->Script[6 + 2 * i] = [&, i](ViewerScriptInput& in) {
            EXPECT_EQ(MoodFile, moods[i]);
            EXPECT_EQ(TileModelName, "street.p3d");
            EXPECT_EQ(BKWorld->FindObject("testfield"), TileView.Tile);
            EXPECT_NE(BKWorld->FindObject("flare"), nullptr);
            EXPECT_EQ(ShowAIInfo, 1);
            // The third mood check starts the specular presses instead of another X.
            in.Tap(i < 2 ? "X" : "S");
        };
    // S five times: back at the starting quality, each level named on screen.
    for (int i = 0; i < 5; ++i)
        input->Script[12 + 2 * i] = [&, i](ViewerScriptInput& in) {
            // The expected level after i + 1 presses is found by stepping the rule function from
            // the recorded start, so the test does not depend on which level the start was.
            uint8_t expected = startQuality;
            for (int k = 0; k <= i; ++k)
                expected = NextSpecularQuality(expected);
            EXPECT_EQ(BKRender->GetSpecularQuality(), expected);
            EXPECT_EQ(LastScreenLine(), SpecularQualityLine(expected));
            EXPECT_EQ(BKWorld->FindObject("testfield"), TileView.Tile);
            EXPECT_NE(BKWorld->FindObject("flare"), nullptr);
            EXPECT_EQ(MoodFile, "day.amb");
            // The fifth press is not followed by another, leaving the level where it started, as
            // the frame-21 check expects.
            if (i < 4)
                in.Tap("S");
        };
    input->Script[21] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(BKRender->GetSpecularQuality(), startQuality);
        // Held from frame 21 to frame 80: zoom out and lower the camera until both stop at their
        // minimums.
        in.PressKey("PageUp");
        in.PressKey("Down");
    };
    // After about 59 frames both values sit exactly at the minimum, so they are clamped rather
    // than still moving, and the camera still follows the orbit formula.
    input->Script[80] = [&](ViewerScriptInput& in) {
        EXPECT_FLOAT_EQ(TileView.CameraZoom, MIN_CAMERA_ZOOM);
        EXPECT_FLOAT_EQ(TileView.CameraHeight, MIN_CAMERA_HEIGHT);
        ExpectCameraOnOrbit();
        in.ReleaseAllKeys();
        // Keys are released first so the earlier presses do not carry over. Then zoom in, raise
        // the camera and turn left, held until frame 100.
        in.PressKey("PageDown");
        in.PressKey("Up");
        in.PressKey("Left");
    };
    input->Script[100] = [&](ViewerScriptInput& in) {
        // 80 steps of the cap's 10 ms frames, past the start values: no upper bound.
        EXPECT_NEAR(TileView.CameraZoom, MIN_CAMERA_ZOOM + 80 * 0.01f * ZOOM_RATE, 1e-3);
        EXPECT_NEAR(TileView.CameraHeight, MIN_CAMERA_HEIGHT + 80 * 0.01f * HEIGHT_RATE, 1e-3);
        EXPECT_LT(TileView.CameraAngle, 64.0f);  // never wrapped
        ExpectCameraOnOrbit();
        in.ReleaseAllKeys();
        // Space turns AutoRotate on, checked at frame 102.
        in.Tap("Space");
    };
    input->Script[102] = [&](ViewerScriptInput&) {
        EXPECT_EQ(AutoRotate, 1);
        // Angle at frame 102, the base for the rotation rate measured at frame 104.
        angle = TileView.CameraAngle;
    };
    input->Script[104] = [&](ViewerScriptInput& in) {
        // 30 units a second on the fixed steps: 8 steps of 0.01 s between the reads.
        EXPECT_NEAR(TileView.CameraAngle - angle, 8 * 0.01f * 30.0f, 1e-3);
        in.PressKey("Escape");
    };
    // Frame limit for the run; a run that never saw Escape would close here instead.
    input->CloseAt = 1000;  // Escape ends the run before this
    // Status 1 is the viewer's normal exit.
    EXPECT_EQ(Run("street.bfl", input), 1);
    // After shutdown all four global service pointers are cleared.
    EXPECT_EQ(BKRender, nullptr);
    EXPECT_EQ(BKWorld, nullptr);
    EXPECT_EQ(BKControl, nullptr);
    EXPECT_EQ(BKLog, nullptr);
    std::string log = LogText();
    // The log header is the very first text, at offset 0.
    EXPECT_EQ(log.find("Brakkon - LogFile"), 0u);
    EXPECT_NE(log.find("-- Tile View --\n\n"), std::string::npos);
    // Shutdown: the sound engine, then the controller interface, then the engine.
    size_t sound = log.rfind("Sound engine shut down");
    size_t control = log.rfind("ControllerInterface shut down");
    size_t engine = log.rfind("Shut down VexelFX-Engine");
    ASSERT_NE(sound, std::string::npos);
    ASSERT_NE(control, std::string::npos);
    ASSERT_NE(engine, std::string::npos);
    EXPECT_LT(sound, control);
    EXPECT_LT(control, engine);
}

// Frames of a given work each through the cap on a manual clock: a hundred
// short frames take at least 99 times 10 ms from the first to the last (and
// the rounding to whole milliseconds adds at most one a frame); a frame of 10
// ms or more goes on at once.
TEST(TileViewFrameCap, FramesGoOnAtMostEveryTenMilliseconds)
{
    // Each case gives a per-frame work time and the bounds on the span from the end of the first
    // frame to the end of the hundredth.
    constexpr int FRAMES = 100;
    struct Case {
        int64_t workMicros;
        int64_t leastMicros, mostMicros;
        bool sleeps;
    } cases[] = {
        {0, 990000, 990000, true},      {3400, 990000, 1089000, true},    {9999, 990000, 1089000, true},
        {10000, 990000, 990000, false}, {15000, 1485000, 1485000, false},
    };
    for (const Case& c : cases) {
        // A fresh clock per case, so no sleeps or time carry over from the previous case.
        SleepRecordingClock clock;
        SetClock(&clock);
        // Frame deadline kept by the caller between calls to WaitForFrameCap; starting at 0 lets
        // the first call set it.
        int64_t nextFrame = 0;
        int64_t first = 0;
        for (int i = 0; i < FRAMES; ++i) {
            clock.AdvanceMicroseconds(c.workMicros);
            WaitForFrameCap(nextFrame);
            // The span starts after the first frame's wait, so only 99 gaps are measured.
            if (i == 0)
                first = clock.Counter();
        }
        // Unbound before the local clock goes out of scope, so the global clock is not left
        // pointing at it.
        SetClock(nullptr);
        const int64_t span = clock.Counter() - first;
        EXPECT_GE(span, c.leastMicros) << c.workMicros;
        EXPECT_LE(span, c.mostMicros) << c.workMicros;
        EXPECT_EQ(!clock.Sleeps.empty(), c.sleeps) << c.workMicros;
    }
}

// Counts Present calls in the driver's record since the last clear; each one is one presented
// frame.
size_t PresentedFrames()
{
    size_t frames = 0;
    for (size_t i = 0; i < rendrv_record_count(); ++i)
        frames += std::string(rendrv_record_call(i)->Text) == "Present";
    return frames;
}

// In the running viewer, on a clock that only the cap moves, each frame after
// a short one sleeps the full 10 ms; a frame whose work takes 15 ms sleeps not
// at all.
TEST_F(TileViewRun, TheFrameCapSleepsOnThePlatformClock)
{
    auto* input = new ViewerScriptInput;
    size_t slept = 0;
    // Frame 2 clears the driver record and marks how many sleeps the fixture's clock has seen so
    // far, so both counts start from the same point.
    input->Script[2] = [&](ViewerScriptInput&) {
        rendrv_record_clear();
        slept = clock.Sleeps.size();
    };
    input->Script[4] = [&](ViewerScriptInput&) {
        const size_t frames = PresentedFrames();
        ASSERT_GT(frames, 0u);
        // One sleep per presented frame, each of the full 10 ms, because nothing but the cap moves
        // this clock.
        EXPECT_EQ(clock.Sleeps.size() - slept, frames);
        for (size_t i = slept; i < clock.Sleeps.size(); ++i)
            EXPECT_EQ(clock.Sleeps[i], 10u) << i;
        rendrv_record_clear();
        slept = clock.Sleeps.size();
        // Moves the clock 15 ms inside one frame, so that frame's cap finds its deadline passed
        // and does not sleep.
        clock.Advance(15);  // this frame's work
    };
    input->Script[6] = [&](ViewerScriptInput&) {
        // Every frame since slept 10 ms but the slow one.
        const size_t frames = PresentedFrames();
        ASSERT_GT(frames, 1u);
        // Exactly one frame in this window, the slow one, went without a sleep.
        EXPECT_EQ(clock.Sleeps.size() - slept, frames - 1);
        for (size_t i = slept; i < clock.Sleeps.size(); ++i)
            EXPECT_EQ(clock.Sleeps[i], 10u) << i;
    };
    EXPECT_EQ(Run("field.bfl", input), 1);
}

// Driver draws of screen vertices (lines, textured triangles) per presented frame since the last clear.
double ScreenDrawsPerFrame()
{
    // Counts both kinds of calls over the same record window, so the result is a per-frame rate
    // that does not depend on how many frames fell in the window.
    size_t draws = 0, frames = 0;
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        std::string text = rendrv_record_call(i)->Text;
        // rfind from position 0 matches only at the start, so this is a prefix test covering every
        // DrawScreenVertices variant.
        draws += text.rfind("DrawScreenVertices", 0) == 0;
        frames += text == "Present";
    }
    // With no Present recorded the rate is 0, avoiding a division by zero.
    return frames ? static_cast<double>(draws) / static_cast<double>(frames) : 0.0;
}

// Crossing tile of length 40: the orbit centre is (20, -20), and the start camera, angle 64 at
// zoom 1, sits at x = 20, z = -60.
TEST_F(TileViewRun, TheCrossingIsCircledAroundItsCentre)
{
    auto* input = new ViewerScriptInput;
    input->Script[2] = [&](ViewerScriptInput&) {
        ASSERT_NE(TileView.Tile, nullptr);
        EXPECT_FLOAT_EQ(TileView.Tile->Length, 40.0f);
        ExpectCameraOnOrbit();
    };
    EXPECT_EQ(Run("crossing.bfl", input), 1);
}

TEST_F(TileViewRun, ATileWithoutNodeFileDrawsNoLinksWithN)
{
    auto* input = new ViewerScriptInput;
    // Baseline draw rate with link drawing off, measured over frames 2 to 6.
    double without = 0;
    input->Script[2] = [&](ViewerScriptInput&) {
        EXPECT_EQ(TileView.Tile->GetNodeList(), nullptr);
        rendrv_record_clear();
    };
    input->Script[6] = [&](ViewerScriptInput& in) {
        without = ScreenDrawsPerFrame();
        in.Tap("N");
    };
    // Cleared at frame 8 so the second window, frames 8 to 12, holds only frames drawn after the N
    // press.
    input->Script[8] = [&](ViewerScriptInput&) { rendrv_record_clear(); };
    input->Script[12] = [&](ViewerScriptInput&) {
        EXPECT_EQ(ShowAIInfo, 1);
        // With no node list, turning link drawing on adds no screen draws per frame.
        EXPECT_NEAR(ScreenDrawsPerFrame(), without, 0.01);
    };
    EXPECT_EQ(Run("field.bfl", input), 1);
}

TEST_F(TileViewRun, TheLevelPanelNamesTheLevelsOfTheMainMesh)
{
    auto* input = new ViewerScriptInput;
    input->Script[2] = [&](ViewerScriptInput&) {
        // Five rows: main.0, main, then main.2 to main.4.
        LODPANELROW rows[5];
        BuildLodPanel(rows);
        const float* d = BKRender->Camera.GetLodDistances();
        // LOD distances are kept squared. The square root, truncated to an int, gives the metres
        // shown; a stored 2500 reads as "50".
        auto metres = [&](int i) { return std::to_string(static_cast<int>(std::sqrt(d[i]))); };
        // Row 0 uses the first distance and row 2 the second. Rows 3 and 4 are N/A because gate's
        // main mesh has no such levels.
        EXPECT_EQ(rows[0].Text, "main.0 (closer than \\7" + metres(0) + "m\\d)");
        EXPECT_EQ(rows[1].Text, "main");
        EXPECT_EQ(rows[2].Text, "main.2 (more than \\7" + metres(1) + "m\\d)");
        EXPECT_EQ(rows[3].Text, "main.3 (N/A)");
        EXPECT_EQ(rows[4].Text, "main.4 (N/A)");
        // Rows are spaced 10 apart starting at 420.
        const float ys[] = {420, 430, 440, 450, 460};
        int highlighted = 0;
        for (int i = 0; i < 5; ++i) {
            EXPECT_FLOAT_EQ(rows[i].Y, ys[i]);
            // Rows for existing levels, 0 to 2, are fully opaque; rows shown as N/A are half
            // transparent.
            EXPECT_FLOAT_EQ(rows[i].Alpha, i < 3 ? 1.0f : 0.5f);
            highlighted += rows[i].Color == 0x00FF00;
        }
        // Exactly one row carries the highlight colour.
        EXPECT_EQ(highlighted, 1);
    };
    EXPECT_EQ(Run("gate.bfl", input), 1);
}

// With no LOD levels only the base row counts: it alone has full alpha and the highlight colour,
// and every other row is grey, half transparent and N/A.
TEST_F(TileViewRun, AMainMeshWithoutLevelsShowsMainHighlighted)
{
    auto* input = new ViewerScriptInput;
    input->Script[2] = [&](ViewerScriptInput&) {
        LODPANELROW rows[5];
        BuildLodPanel(rows);
        const char* texts[] = {"main.0 (N/A)", "main", "main.2 (N/A)", "main.3 (N/A)", "main.4 (N/A)"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(rows[i].Text, texts[i]);
            EXPECT_EQ(rows[i].Color, i == 1 ? 0x00FF00u : 0xAAAAAAu);
            EXPECT_FLOAT_EQ(rows[i].Alpha, i == 1 ? 1.0f : 0.5f);
        }
    };
    EXPECT_EQ(Run("street.bfl", input), 1);
}

// Parameterised over the second command-line argument.
class TileViewSecondArgument : public TileViewFixture, public testing::WithParamInterface<const char*> {};

TEST_P(TileViewSecondArgument, FullScreenUnlessItIsWindowed)
{
    std::string second = GetParam();
    EXPECT_EQ(Run("field.bfl", new ViewerScriptInput, second), 1);
    // The comparison is exact and case-sensitive: "-Windowed" and "x" both give full screen.
    EXPECT_EQ(FullScreenWasSet(), second != "-windowed");
}

// Three arguments: the windowed switch, the same word with a capital letter, and an unrelated
// word.
INSTANTIATE_TEST_SUITE_P(Arguments, TileViewSecondArgument, testing::Values("-windowed", "-Windowed", "x"));

using TileViewDeathTest = TileViewFixture;

TEST_F(TileViewDeathTest, WithoutATileArgument)
{
    // argv[0] only, so argc is 1 and no tile is given.
    std::string exe = program + "/tileview";
    char* argv[] = {exe.data(), nullptr};
    // The expected text is a regular expression: parentheses and the dot are escaped, and the line
    // number is matched by [0-9]+.
    EXPECT_EXIT(TileViewerMain(1, argv), testing::ExitedWithCode(255),
                "You need to pass in a BFL file as application argument. Make sure this BFL file is located inside "
                "the Brakkon directory.\n\\(this message was produced in:\nfile tileview\\.cpp, line [0-9]+\\)");
    // No log file appears, so this check runs before the log is opened.
    EXPECT_FALSE(std::filesystem::exists(program + "/tileview.log"));
}

// A brknpath.ini that is a link to itself is not found either; the report
// adds why, in the box and in the log.
TEST_F(TileViewDeathTest, WithoutBrknpathIni)
{
    // First case: the file is simply missing. Second case: it is a symbolic link that points to
    // itself.
    const struct {
        bool loop;
        std::string reason;
    } cases[] = {{false, ""}, {true, "\nCouldn't check 'brknpath.ini': Too many levels of symbolic links"}};
    const std::string text = "Unable to locate Brakkon installation directory! Make sure you only load BFL files "
                             "located inside of this directory!";
    for (const auto& c : cases) {
        // Removed before each case, which also takes away the previous case's link.
        std::filesystem::remove(root + "/brknpath.ini");
        if (c.loop)
            std::filesystem::create_symlink("brknpath.ini", root + "/brknpath.ini");
        EXPECT_EXIT(Run("street.bfl", new ViewerScriptInput), testing::ExitedWithCode(255),
                    text + c.reason + "\n\\(this message was produced in:\nfile tileview\\.cpp, line [0-9]+\\)")
            << c.reason;
        // The log of the failed run still holds the section header and the fatal block with the
        // same text.
        std::string log = LogText();
        EXPECT_NE(log.find("-- Tile View --"), std::string::npos);
        // Plain find rather than a regex, so the parenthesis stays unescaped here.
        EXPECT_NE(log.find("!!! Fatal error !!!\n" + text + c.reason + "\n(this message"), std::string::npos) << log;
    }
}

TEST_F(TileViewDeathTest, AMissingTileFile)
{
    // The expected text is a regex matched anywhere in the output, so only this part of the
    // message has to appear.
    EXPECT_EXIT(Run("nosuchtile.bfl", new ViewerScriptInput), testing::ExitedWithCode(255),
                "A tile object file doesn't exist!");
}

TEST_F(TileViewDeathTest, ATileWhoseModelIsMissing)
{
    // A minimal tile in CRLF lines whose model file does not exist, followed by an empty
    // vegetation section.
    WriteTile("nomodel.bfl", "Brakkon tile object\r\nNo model\r\nnosuchmodel.p3d\r\n1 1\r\nGROUND_FLAT 0\r\nNONE\r\n"
                             "0.0\r\n0\r\n0\r\n0\r\ndefault\r\nstop\r\n\r\n"
                             "------------------- VEGETATION -------------------\r\n\r\nNO_VEGETATION\r\n");
    // In the regex, \n+ allows one or more line breaks before the P3DFile line.
    EXPECT_EXIT(Run("nomodel.bfl", new ViewerScriptInput), testing::ExitedWithCode(255),
                "The model file couldn't be found:\n+P3DFile = nosuchmodel.p3d");
}

// A tile the viewer cannot read whole is refused with the tile named: cut
// inside its last vegetation set (whose missing values would read as 0) or
// naming a vegetation file too long to name its object.
TEST_F(TileViewDeathTest, ADamagedTileIsRefusedWithItsName)
{
    // Read in binary, so the CRLF line ends stay as they are.
    std::ifstream in(root + "/TrkData/Tiles/street.bfl", std::ios::binary);
    const std::string street((std::istreambuf_iterator<char>(in)), {});
    // Cut just after the CRLF that ends the line naming fern.veg, so the file stops inside that
    // vegetation set.
    const size_t cut = street.find("\r\n", street.find("fern.veg")) + 2;
    WriteTile("cutstreet.bfl", street.substr(0, cut));
    EXPECT_EXIT(Run("cutstreet.bfl", new ViewerScriptInput), testing::ExitedWithCode(255),
                "Error while reading tile info vegetation data!\nThe file ends before its vegetation section is "
                "complete.\nfieldfile = cutstreet.bfl\n");
    std::string longName = street;
    // Replacing the four characters of "fern" with 60 f's makes a name of 64 characters, one over
    // the limit of 63.
    longName.replace(longName.find("fern.veg"), 4, std::string(60, 'f'));
    WriteTile("longveg.bfl", longName);
    // The report shows the first 32 characters of the name followed by three dots; fern is set 2
    // in this tile.
    EXPECT_EXIT(Run("longveg.bfl", new ViewerScriptInput), testing::ExitedWithCode(255),
                "The vegetation file name of set 2 is longer than 63 characters: 'f{32}\\.\\.\\.'\nfieldfile = "
                "longveg.bfl\n");
}

// Runs the gate tile with the first link's radius code spoilt, and N pressed.
int RunWithWrongRadius(TileViewFixture& fixture, bool from)
{
    auto* input = new ViewerScriptInput;
    // from is captured by value because the callback runs later, inside RunTile.
    input->Script[2] = [from](ViewerScriptInput& in) {
        // First link of gate's node list; codes 5 and 9 lie outside the codes 0 to 4 that
        // RadiusText knows.
        LINK* link = TileView.Tile->GetNodeList()->GetNodeListLink(0);
        if (from)
            link->FromRadius = 5;
        else
            link->ToRadius = 9;
        // N turns link drawing on, which reaches the radius check and its fatal report.
        in.Tap("N");
    };
    // Backstop in case the fatal report is not reached.
    input->CloseAt = 10;
    // Goes through the public RunTile because this free function cannot call the fixture's
    // protected Run.
    return fixture.RunTile("gate.bfl", input);
}

TEST_F(TileViewDeathTest, ALinkWithAWrongRadiusCode)
{
    // Each EXPECT_EXIT runs its own child, so the two spoilt codes are tested independently.
    EXPECT_EXIT(RunWithWrongRadius(*this, true), testing::ExitedWithCode(255),
                "wrong 'from' radius!\nfrom.Radius = 5\n\\(this message was produced in:\n tileviewoverlay\\.cpp, line "
                "[0-9]+\\)");
    EXPECT_EXIT(
        RunWithWrongRadius(*this, false), testing::ExitedWithCode(255),
        "wrong 'to' radius!\nto.Radius = 9\n\\(this message was produced in:\n tileviewoverlay\\.cpp, line [0-9]+\\)");
}
