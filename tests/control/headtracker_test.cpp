// The head tracker with the fake client library in its variants.
#include "inputfixture.h"

#include "headtracker.h"
#include "npclientrecords.h"
#include "sharedlibrary.h"

#include <fstream>

class HeadTracking : public InputTest {
protected:
    // Names the variant's folder in a user settings file and starts the controller.
    ControllerInterface& StartWith(const char* folder)
    {
        configHome = "/config";
        const std::string config = game.Root() + configHome;
        std::filesystem::create_directories(config + "/brakkon-modkit");
        std::ofstream(config + "/brakkon-modkit/settings.ini")
            << "[paths]\nnpclient = " << BRAKKON_FAKE_NPCLIENT << "/" << folder << "\n";
        return Start();
    }
};

TEST_F(HeadTracking, TheFakeTrackerDeliversFramesUntilTheyGoStale)
{
    ControllerInterface& control = StartWith("good");
    HeadTracker* tracker = control.GetHeadTracker();
    ASSERT_NE(tracker, nullptr);
    EXPECT_NE(game.Log().find("Natural Point software version 4.3... TrackIR available!\n"), std::string::npos);
    void* library = OpenSharedLibrary(std::string(BRAKKON_FAKE_NPCLIENT) + "/good/" + NPCLIENT_LIBRARY);
    ASSERT_NE(library, nullptr);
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
        ControllerInterface& control = StartWith(c.folder);
        EXPECT_EQ(control.GetHeadTracker(), nullptr) << c.folder;
        EXPECT_NE(game.Log().find(c.log), std::string::npos) << c.folder;
        delete BKControl;
        BKControl = nullptr;
    }
}
