// shapeview with the recording driver: start-up and shutdown order, the model's
// triangles in the frame's draw calls, the keys, and the fatal reports.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "controlinterface.h"
#include "engine.h"
#include "handle.h"
#include "logfile.h"
#include "polyobj.h"
#include "recordlog.h"
#include "renderoptions.h"
#include "samplefiles.h"
#include "samplescene.h"
#include "shapeview.h"
#include "shapeviewfixture.h"
#include "world.h"

namespace {

// This reads the live ViewerModel, so it is only meaningful inside script callbacks while the
// viewer is running.
uint32_t MeshFlags(int n) { return ViewerModel->GetMeshes()[n].Flags; }

// The result is true when every mesh's visible bit equals shown; a model with no meshes passes
// either way.
bool AllMeshes(bool shown)
{
    for (int n = 0; n < ViewerModel->GetNumMeshes(); ++n)
        if (((MeshFlags(n) & MESHFLAG_VISIBLE) != 0) != shown)
            return false;
    return true;
}

// The corners drawn from vertex buffers in each whole frame since the last clear.
std::vector<int> MeshCornersPerFrame()
{
    std::vector<int> frames;
    int corners = 0;
    bool whole = false;  // the first frame may have begun before the clear
    for (size_t i = 0; i < rendrv_record_count(); ++i) {
        std::string text = rendrv_record_call(i)->Text;
        int id = 0, first = 0, count = 0;
        // Only records carrying all three numbers count: "DrawBuffer 1 0 36", Present, "DrawBuffer
        // 1 0 36", "DrawBuffer 2 0 6", Present gives frames {42}, because the corners before the
        // first Present are dropped.
        if (sscanf(text.c_str(), "DrawBuffer %d %d %d", &id, &first, &count) == 3)
            corners += count;
        if (text == "Present") {
            if (whole)
                frames.push_back(corners);
            whole = true;
            corners = 0;
        }
    }
    return frames;
}

}  // namespace

// Paths that run through trkdata then cars, in any letter case and with either slash, become
// relative "../trkdata/cars/..." with only those two folder names lowered; any other path just has
// its backslashes turned into slashes.
TEST(ShapeViewPaths, ModelPathTable)
{
    struct Case {
        const char* argument;
        const char* path;
    } cases[] = {
        {"X:\\game\\trkdata\\cars\\car1\\car.p3d", "../trkdata/cars/car1/car.p3d"},
        {"X:\\game\\editor\\box.p3d", "X:/game/editor/box.p3d"},
        {"box.p3d", "box.p3d"},
        {"crates\\crate.p3d", "crates/crate.p3d"},
        {"X:/game/TRKDATA/CARS/car1/car.p3d", "../trkdata/cars/car1/car.p3d"},
        {"TrkData/Cars/x/car.p3d", "../trkdata/cars/x/car.p3d"},
        {"TrkData/Cars/BlueStreak/Body.P3D", "../trkdata/cars/BlueStreak/Body.P3D"},
        {"editor/trkdata/cars", "editor/trkdata/cars"},  // the name, not a folder
        {"trkdata\\cars\\a.p3d", "../trkdata/cars/a.p3d"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShapeViewModelPath(c.argument), c.path) << c.argument;
}

// Mesh indices 0 to 9 take the digits 1 to 9 and then 0, and 28 is L; from 29 on the same labels
// return behind "Ctrl]+[", so meshes n and n + 29 share a scan code (15 and 44 both give 44), and
// from 58 on there is no key.
TEST(ShapeViewKeys, MeshKeysLabelsAndMoods)
{
    EXPECT_EQ(MeshKeyLabel(0), "1");
    EXPECT_EQ(MeshKeyLabel(9), "0");
    EXPECT_EQ(MeshKeyLabel(15), "Y");
    EXPECT_EQ(MeshKeyLabel(28), "L");
    EXPECT_EQ(MeshKeyLabel(29), "Ctrl]+[1");
    EXPECT_EQ(MeshKeyLabel(57), "Ctrl]+[L");
    EXPECT_EQ(MeshKeyLabel(58), "");
    EXPECT_EQ(MeshKeyScanCode(15), 44);
    EXPECT_EQ(MeshKeyScanCode(44), 44);
    EXPECT_EQ(MeshKeyScanCode(20), 30);
    EXPECT_EQ(MeshKeyScanCode(58), 0);
    // NextMood cycles day, even, morn, DEFAULT and back to day.
    String mood = "day.amb";
    const char* cycle[] = {"even.amb", "morn.amb", "DEFAULT", "day.amb"};
    for (const char* next : cycle)
        EXPECT_EQ(mood = NextMood(mood), next);
}

class ShapeViewRun : public ShapeViewFixture {};

// Script entries are keyed by keyboard read number; each check sits two reads after the tap whose
// effect it tests.
TEST_F(ShapeViewRun, ShowsTheModelReactsToKeysAndShutsDownInReverse)
{
    auto* input = new ViewerScriptInput;
    int numMeshes = 0;
    int modelTris = 0;
    float zoomAfterPageUp = 0;
    std::vector<uint32_t> startShown;
    // The sample car's meshes have no sub-levels and are their own default level; this records
    // which meshes start shown and how many triangles they hold.
    input->Script[2] = [&](ViewerScriptInput& in) {
        ASSERT_NE(ViewerModel, nullptr);
        numMeshes = ViewerModel->GetNumMeshes();
        ASSERT_GE(numMeshes, 3);
        for (int n = 0; n < numMeshes; ++n) {
            EXPECT_EQ(MeshFlags(n) & MESHFLAG_HASANYSUBLODS, 0u) << n;
            EXPECT_NE(MeshFlags(n) & MESHFLAG_ISLODDEFAULT, 0u) << n;
            EXPECT_EQ(ViewerModel->GetMeshes()[n].CurrentLod, &ViewerModel->GetMeshes()[n]);
        }
        for (int n = 0; n < numMeshes; ++n) {
            startShown.push_back(MeshFlags(n) & MESHFLAG_VISIBLE);
            if (MeshFlags(n) & MESHFLAG_VISIBLE)
                modelTris += ViewerModel->GetMeshes()[n].NumPolys;
        }
        in.Tap("B");  // hide all
    };
    input->Script[4] = [&](ViewerScriptInput& in) {
        EXPECT_TRUE(AllMeshes(false));
        String list, totals;
        BuildViewerTexts(list, totals);
        EXPECT_EQ(totals, "Tris visible: 0|Vertices visible: 0");
        EXPECT_NE(list.find("[1] - ("), String::npos) << list;
        in.Tap("N");  // show all
    };
    input->Script[6] = [&](ViewerScriptInput& in) {
        EXPECT_TRUE(AllMeshes(true));
        in.Tap("2");  // mesh 1 off
    };
    input->Script[8] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(MeshFlags(1) & MESHFLAG_VISIBLE, 0u);
        EXPECT_NE(MeshFlags(0) & MESHFLAG_VISIBLE, 0u);
        // Neither mesh 9 nor mesh 29 exists, so read 10 finds the visibility unchanged apart from
        // mesh 1.
        in.Tap("0");  // mesh 9 does not exist: nothing happens
    };
    input->Script[9] = [&](ViewerScriptInput& in) {
        in.Tap("Left Ctrl");
        in.Tap("1");  // with Ctrl: mesh 29, which the model does not have
    };
    input->Script[10] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(MeshFlags(1) & MESHFLAG_VISIBLE, 0u);
        EXPECT_EQ(MeshFlags(0) & MESHFLAG_VISIBLE, startShown[0]);
        in.Tap("M");
    };
    input->Script[12] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(ShowMeshList, 0);
        String list, totals;
        BuildViewerTexts(list, totals);
        EXPECT_EQ(list, "");
        EXPECT_EQ(totals, "Tris visible: 0|Vertices visible: 0");
        in.Tap("M");
    };
    input->Script[14] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(ShowMeshList, 1);
        in.PressKey("PageUp");  // held: zoom goes down 2.0 a second, never below 0.01
    };
    // The zoom is sampled at read 20, partway through the hold, and again at read 60, where it
    // must have reached the floor.
    input->Script[20] = [&](ViewerScriptInput&) { zoomAfterPageUp = CameraZoom; };
    input->Script[60] = [&](ViewerScriptInput& in) {
        EXPECT_LT(zoomAfterPageUp, 1.0f);
        EXPECT_FLOAT_EQ(CameraZoom, VIEWER_MIN_ZOOM);
        in.ReleaseAllKeys();
        in.Tap("PageDown");
    };
    input->Script[62] = [&](ViewerScriptInput& in) {
        EXPECT_GT(CameraZoom, VIEWER_MIN_ZOOM);
        in.ReleaseAllKeys();
        in.PressKey("Right");
    };
    input->Script[66] = [&](ViewerScriptInput& in) {
        // Right is held from read 62 until 66, turning the camera past 64 degrees.
        EXPECT_GT(CameraAngle, 64.0f);
        in.Tap("X");  // next time of day: the model is made again as the file gives it
    };
    input->Script[68] = [&](ViewerScriptInput& in) {
        // X moves the mood from day to even and makes the model again, so every mesh returns to
        // its starting visibility and the flare object exists.
        EXPECT_EQ(CurrentMood, "even.amb");
        for (int n = 0; n < numMeshes; ++n)
            EXPECT_EQ(MeshFlags(n) & MESHFLAG_VISIBLE, startShown[n]) << n;
        EXPECT_NE(BKWorld->FindObject("flare"), nullptr);
        // Starting from OFF, each F1 toggles between COMPLEX and OFF.
        BKRender->SetEnvMapMode(ENVMAP_OFF);
        in.Tap("F1");
    };
    input->Script[70] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(BKRender->GetEnvMapMode(), ENVMAP_COMPLEX);
        in.Tap("F1");
    };
    input->Script[72] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(BKRender->GetEnvMapMode(), ENVMAP_OFF);
        in.Tap("Space");
    };
    input->Script[74] = [&](ViewerScriptInput& in) {
        EXPECT_EQ(AutoRotate, 1);
        in.ReleaseAllKeys();
        // Clearing the record here means MeshCornersPerFrame sees only the frames drawn after this
        // read.
        rendrv_record_clear();
    };
    // Every whole frame since the clear drew the sky box and the model's shown
    // meshes from their buffers (three corners a triangle); once all meshes are
    // hidden, the sky box alone. The checks wait for two whole frames (a slow
    // frame may span several keyboard reads).
    const int skyCorners = 3 * NUM_SKYBOX_DRAWN;
    // Once two whole frames have been recorded, every one must draw only the sky box's corners;
    // then Escape ends the run.
    std::function<void(ViewerScriptInput&)> checkHidden = [&](ViewerScriptInput& in) {
        std::vector<int> frames = MeshCornersPerFrame();
        if (frames.size() < 2) {
            in.Script[in.Reads + 1] = checkHidden;
            return;
        }
        for (int corners : frames)
            EXPECT_EQ(corners, skyCorners);
        in.PressKey("Escape");
    };
    // Each check re-queues itself for the next read until two whole frames exist; this one expects
    // the sky plus three corners for each triangle of the shown meshes, then hides them all,
    // clears the record one read later and checks the hidden frames one read after that.
    std::function<void(ViewerScriptInput&)> checkShown = [&](ViewerScriptInput& in) {
        std::vector<int> frames = MeshCornersPerFrame();
        if (frames.size() < 2) {
            in.Script[in.Reads + 1] = checkShown;
            return;
        }
        int shownTris = 0;
        for (int n = 0; n < numMeshes; ++n)
            if (MeshFlags(n) & MESHFLAG_VISIBLE)
                shownTris += ViewerModel->GetMeshes()[n].NumPolys;
        for (int corners : frames)
            EXPECT_EQ(corners, skyCorners + 3 * shownTris);
        in.Tap("B");
        in.Script[in.Reads + 1] = [](ViewerScriptInput&) { rendrv_record_clear(); };
        in.Script[in.Reads + 2] = checkHidden;
    };
    input->Script[75] = checkShown;
    // CloseAt 1000 ends the run by itself only if the Escape above is never pressed.
    input->CloseAt = 1000;  // Escape ends the run before this
    EXPECT_EQ(Run("samplecar.p3d", input), 1);
    EXPECT_GT(modelTris, 0);
    // After the run the renderer is gone, but the world object is not deleted.
    EXPECT_EQ(BKRender, nullptr);
    EXPECT_EQ(BKWorld != nullptr, true);  // the world object itself is not deleted
    std::string log = LogText();
    EXPECT_EQ(log.find("Brakkon - LogFile"), 0u);
    EXPECT_NE(log.find("-- Shape View --\n\n"), std::string::npos);
    // rfind takes the last shutdown lines, and the controller must be shut down before the engine.
    size_t control = log.rfind("ControllerInterface shut down");
    size_t engine = log.rfind("Shut down VexelFX-Engine");
    EXPECT_NE(control, std::string::npos);
    EXPECT_NE(engine, std::string::npos);
    EXPECT_LT(control, engine);
    // The last 600 characters of the log go to stderr, so a failing run shows how it ended.
    std::cerr << log.substr(log.size() > 600 ? log.size() - 600 : 0) << "\n";
}

TEST_F(ShapeViewRun, CtrlMeshKeysSwitchTheMeshesFrom29On)
{
    // A model of 31 meshes, all shown: the keys reach meshes 0 to 28, and with
    // either Ctrl key held meshes 29 and 30.
    SampleP3DModel model;
    model.Extent[0] = model.Extent[1] = model.Extent[2] = 2;
    model.Textures = {"a.tga"};
    for (int n = 0; n < 31; ++n)
        model.Meshes.push_back(
            SampleBoxMesh("m" + std::to_string(n), n == 0 ? 0x3 : 0x2, 0.1f * n, 0, 0, 0.5f, 0.5f, 0.5f, 0));
    SaveSampleFile(root + "/Editor/many.p3d", BuildSampleP3D(model));
    struct Case {
        const char* ctrl;  // or none
        const char* key;
        int mesh;  // the one mesh switched off
    } cases[] = {{"Left Ctrl", "1", 29}, {"Right Ctrl", "2", 30}, {nullptr, "2", 1}, {nullptr, "L", 28}};
    auto* input = new ViewerScriptInput;
    // last is 2 + 2 × 4 = 10, giving entries at reads 2, 4, 6, 8 and 10; at read r, r / 2 − 1
    // cases have been tapped, from 0 at read 2 to all 4 at read 10.
    const int last = 2 + 2 * static_cast<int>(std::size(cases));
    bool finished = false;
    for (int read = 2; read <= last; read += 2) {
        // read is captured by value because each entry needs its own copy, while cases and
        // finished are captured by reference and outlive Run.
        input->Script[read] = [&, read](ViewerScriptInput& in) {
            ASSERT_EQ(ViewerModel->GetNumMeshes(), 31);
            const int done = read / 2 - 1;  // cases whose keys were tapped
            for (int n = 0; n < 31; ++n) {
                bool off = false;
                for (int c = 0; c < done; ++c)
                    off = off || cases[c].mesh == n;
                EXPECT_EQ((MeshFlags(n) & MESHFLAG_VISIBLE) == 0, off) << "mesh " << n << " after case " << done;
            }
            // finished becomes true only at read 10, so a run that ends early fails the check
            // after Run.
            finished = done == static_cast<int>(std::size(cases));
            if (finished)
                return;
            if (cases[done].ctrl)
                in.Tap(cases[done].ctrl);
            in.Tap(cases[done].key);
        };
    }
    EXPECT_EQ(Run("many.p3d", input), 1);
    EXPECT_TRUE(finished);
}

// Only exactly "-windowed" keeps the window; "-Windowed", which differs in case, and "x" both
// start full screen.
class ShapeViewSecondArgument : public ShapeViewFixture, public testing::WithParamInterface<const char*> {};

TEST_P(ShapeViewSecondArgument, FullScreenUnlessItIsWindowed)
{
    std::string second = GetParam();
    EXPECT_EQ(Run("triangle.p3d", new ViewerScriptInput, second), 1);
    EXPECT_EQ(FullScreenWasSet(), second != "-windowed");
}

INSTANTIATE_TEST_SUITE_P(Arguments, ShapeViewSecondArgument, testing::Values("-windowed", "-Windowed", "x"));

TEST_F(ShapeViewRun, LeftShiftF4SwitchesBetweenFullScreenAndTheWindow)
{
    // Started without "-windowed": full screen in the desktop's size (a mode
    // with a refresh rate, also where the desktop's rate is unknown); each left
    // Shift + F4 switches to the 640 x 480 window and back.
    auto* input = new ViewerScriptInput;
    std::vector<DRIVERMODE> modes;
    auto tap = [](ViewerScriptInput& in) {
        in.Tap("Left Shift");
        in.Tap("F4");
    };
    auto record = [&modes](ViewerScriptInput&) {
        DRIVERMODE mode;
        RenderDriver->GetDisplayMode(&mode, -1);
        modes.push_back(mode);
    };
    // Modes are recorded at reads 2, 4 and 6, with a Shift + F4 tap after the first two, so the
    // records go full screen, window, full screen.
    input->Script[2] = [&](ViewerScriptInput& in) {
        record(in);
        tap(in);
    };
    input->Script[4] = [&](ViewerScriptInput& in) {
        record(in);
        tap(in);
    };
    input->Script[6] = record;
    EXPECT_EQ(Run("triangle.p3d", input, "x"), 1);
    ASSERT_EQ(modes.size(), 3u);
    for (int i : {0, 2}) {
        EXPECT_EQ(modes[i].Width, static_cast<uint32_t>(DesktopWidth)) << i;
        EXPECT_NE(modes[i].RefreshRate, 0u) << i;
    }
    EXPECT_EQ(modes[1].Width, 640u);
    EXPECT_EQ(modes[1].Height, 480u);
    EXPECT_EQ(modes[1].RefreshRate, 0u);
}

TEST_F(ShapeViewRun, TheWindowsCloseMessageEndsTheLoop)
{
    auto* input = new ViewerScriptInput;
    bool reached = false;
    input->Script[3] = [&](ViewerScriptInput&) { reached = true; };
    // No entry closes the run, yet read 3 is reached and afterwards both the controller and the
    // log are cleared.
    EXPECT_EQ(Run("triangle.p3d", input), 1);  // closed at the fourth read
    EXPECT_TRUE(reached);
    EXPECT_EQ(BKControl, nullptr);
    EXPECT_EQ(BKLog, nullptr);
}

using ShapeViewDeathTest = ShapeViewFixture;

TEST_F(ShapeViewDeathTest, WithoutAModelArgument)
{
    std::string exe = program + "/shapeview";
    // argc 1 passes only the program name, so no model argument is given.
    char* argv[] = {exe.data(), nullptr};
    EXPECT_EXIT(ShapeViewMain(1, argv), testing::ExitedWithCode(255),
                "You need to pass in a P3D file as application argument. Make sure this P3D file is located inside "
                "the Brakkon directory.");
}

// A brknpath.ini that is a link to itself is not found either; the report
// adds why.
TEST_F(ShapeViewDeathTest, WithoutBrknpathIni)
{
    // The expected reasons are regular expressions, hence the escaped parentheses; the self-linked
    // file adds a line explaining why it could not be checked.
    const struct {
        bool loop;
        const char* reason;
    } cases[] = {{false, "\n\\(this message"},
                 {true, "\nCouldn't check 'brknpath.ini': Too many levels of symbolic links\n\\(this message"}};
    for (const auto& c : cases) {
        // The file is removed for every case, and the second case puts in its place a link that
        // points to itself.
        std::filesystem::remove(root + "/brknpath.ini");
        if (c.loop)
            std::filesystem::create_symlink("brknpath.ini", root + "/brknpath.ini");
        EXPECT_EXIT(Run("triangle.p3d", new ViewerScriptInput), testing::ExitedWithCode(255),
                    std::string("Unable to locate Brakkon installation directory! Make sure you only load P3D files "
                                "located inside of this directory!") +
                        c.reason)
            << c.reason;
    }
}

TEST_F(ShapeViewDeathTest, AMissingModel)
{
    // In the expected message, "\n+" allows one or more line breaks before the P3DFile line.
    EXPECT_EXIT(Run("nosuchmodel.p3d", new ViewerScriptInput), testing::ExitedWithCode(255),
                "The model file couldn't be found:\n+P3DFile = nosuchmodel.p3d");
}
