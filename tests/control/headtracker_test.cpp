// The head tracker with the fake client library in its variants.
#include "inputfixture.h"

#include "devicenode.h"
#include "hanglimit.h"
#include "headtracker.h"
#include "npclientrecords.h"
#include "scratchdir.h"
#include "sharedlibrary.h"

#include <unistd.h>

#include <fstream>

class HeadTracking : public InputTest {
protected:
    // Names the library's folder in a user settings file and starts the controller.
    ControllerInterface& StartWith(const std::string& folder)
    {
        configHome = "/config";
        const std::string config = game.Root() + configHome;
        std::filesystem::create_directories(config + "/brakkon-modkit");
        std::ofstream(config + "/brakkon-modkit/settings.ini") << "[paths]\nnpclient = " << folder << "\n";
        return Start();
    }
    // The folder of a variant of the fake library.
    static std::string Fake(const char* variant) { return std::string(BRAKKON_FAKE_NPCLIENT) + "/" + variant; }
};

TEST_F(HeadTracking, TheFakeTrackerDeliversFramesUntilTheyGoStale)
{
    ControllerInterface& control = StartWith(Fake("good"));
    HeadTracker* tracker = control.GetHeadTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_NE(game.Log().find("Natural Point software version 4.3... TrackIR available!\n"), std::string::npos);
    std::string error;
    void* library = OpenSharedLibrary(Fake("good") + "/" + NPCLIENT_LIBRARY, error);
    ASSERT_NE(library, nullptr) << error;
    auto setFrame =
        reinterpret_cast<void (*)(uint16_t, uint16_t, float, float)>(FindLibraryEntry(library, "FakeNP_SetFrame"));
    ASSERT_NE(setFrame, nullptr);
    setFrame(0, 7, 1.5f, -2.5f);
    control.UpdateControls();
    EXPECT_EQ(tracker->GetTrackerValue1(), 1.5f);
    EXPECT_EQ(tracker->GetTrackerValue2(), -2.5f);
    for (int i = 0; i < 30; ++i)
        control.UpdateControls();
    EXPECT_EQ(tracker->GetTrackerValue1(), 1.5f);
    control.UpdateControls();
    EXPECT_EQ(tracker->GetTrackerValue1(), 0.0f);
    setFrame(0, 8, 3.0f, 4.0f);
    control.UpdateControls();
    EXPECT_EQ(tracker->GetTrackerValue2(), 4.0f);
    setFrame(1, 9, 5.0f, 6.0f);
    control.UpdateControls();
    EXPECT_EQ(tracker->GetTrackerValue1(), 0.0f);
    CloseSharedLibrary(library);
    delete BKControl;
    BKControl = nullptr;
    EXPECT_NE(game.Log().find("Shutting down special controller hardware...\nTrackIR interface shut down\n"),
              std::string::npos);
}

TEST_F(HeadTracking, FailedStartsLeaveNoTracker)
{
    struct Case {
        const char* folder;
        const char* log;
    } cases[] = {
        {"wrongsignature", "Scanning for Natural Point TrackIR... TrackIR not installed!\n"},
        {"nostopcursor", "Natural Point software version 4.3... Error stopping cursor!\nTrackIR interface shut down\n"},
        {"missing", "Scanning for Natural Point TrackIR... TrackIR not installed!\n"},
    };
    for (const Case& c : cases) {
        ControllerInterface& control = StartWith(Fake(c.folder));
        EXPECT_EQ(control.GetHeadTracker(), nullptr) << c.folder;
        EXPECT_NE(game.Log().find(c.log), std::string::npos) << c.folder;
        delete BKControl;
        BKControl = nullptr;
    }
}

// A named pipe in place of the library would hold the program's start in the
// loader's open; a pipe or a device is no library: the start goes on at once
// without a tracker, and the log says what stands there.
TEST_F(HeadTracking, APipeOrADeviceIsNoLibrary)
{
    ScratchDir d;
    for (const NodeInPlace& node : PipeAndDeviceNamed(d.Path(), NPCLIENT_LIBRARY)) {
        const std::string folder = std::filesystem::path(node.path).parent_path();
        EXPECT_EXIT(
            {
                LimitChildTime();
                ControllerInterface& control = StartWith(folder);
                _exit(control.GetHeadTracker() == nullptr ? 0 : 1);
            },
            testing::ExitedWithCode(0),
            "TrackIR not installed!\n[^\n]*/NPClient\\.so is " + node.kind + ", not a file\n")
            << node.kind;
    }
}
