// The controller and sound objects install the reporters' hooks while they
// run, so a report shuts down exactly the services that are running.
#include "controlinterface.h"
#include "locengine.h"
#include "nullsound.h"
#include "path.h"
#include "reportcapture.h"
#include "samplegame.h"
#include "scriptedinput.h"
#include "soundengine.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Only its address is used, as the window handed to both services.
int window;

// The game directory and localization the two services need, on a sample game.
struct ServiceFolder {
    // The sample game leaves out models, engine and sound data. The globals are built only after
    // moving into its folder, so they are created with the game folder as the current folder.
    explicit ServiceFolder(const ScratchDir& dir) : old(std::filesystem::current_path())
    {
        SampleGameOptions options;
        options.withModels = false;
        options.withEngine = false;
        options.withSound = false;
        WriteSampleGame(dir / "Game", options);
        std::filesystem::current_path(dir / "Game");
        BKDir = new BrakkonDirectory();
        BKLocalize = new LocalizationEngine();
    }
    // Teardown runs in the reverse order of construction and nulls each global, then returns to
    // the first folder so the next case starts from the same place.
    ~ServiceFolder()
    {
        delete BKLocalize;
        BKLocalize = nullptr;
        delete BKDir;
        BKDir = nullptr;
        std::filesystem::current_path(old);
    }
    std::filesystem::path old;
};

ControllerInterface* NewControl()
{
    return new ControllerInterface(nullptr, &window, std::make_unique<ScriptedInputDevice>());
}
SoundEngine* NewSound() { return new SoundEngine(&window, std::make_unique<NullSoundDevice>()); }

}  // namespace

TEST(RunningServices, HooksFollowTheRunningFlags)
{
    ScratchDir dir;
    ServiceFolder folder(dir);
    // Building the controller sets ControlRunning and installs its two hooks. The sound hook stays
    // empty because no sound engine runs.
    BKControl = NewControl();
    EXPECT_EQ(ControlRunning, 1);
    EXPECT_NE(ShutdownControlHook, nullptr);
    EXPECT_NE(ReleaseLastInputHook, nullptr);
    EXPECT_EQ(ShutdownSoundHook, nullptr);
    // Deleting the controller clears the flag and both hooks again.
    delete BKControl;
    BKControl = nullptr;
    EXPECT_EQ(ControlRunning, 0);
    EXPECT_EQ(ShutdownControlHook, nullptr);
    EXPECT_EQ(ReleaseLastInputHook, nullptr);
}

TEST(RunningServices, AReportDeletesOnlyWhatRuns)
{
    struct Case {
        bool sound, control;
        std::vector<std::string> expected, absent;
    } cases[] = {
        {true,
         false,
         {"\nShut down sound engine...\n", "Sound engine shut down\n\n"},
         {"ControllerInterface shut down"}},
        {false, true, {"ControllerInterface shut down\n"}, {"Sound engine shut down"}},
        {false, false, {}, {"ControllerInterface shut down", "Sound engine shut down"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ReportCapture capture(dir);
        bool sound = c.sound, control = c.control;
        EXPECT_EXIT(
            {
                capture.Arm();
                ServiceFolder folder(dir);
                if (sound)
                    BKSound = NewSound();
                if (control)
                    BKControl = NewControl();
                ErrorMessage("Boom", "x.cpp", 1);
            },
            testing::ExitedWithCode(255), "");
        std::string log = capture.Log();
        // The services go between the two report blocks.
        size_t second = log.rfind("\n\n!!! Fatal error !!!\n");
        for (const std::string& line : c.expected) {
            size_t at = log.rfind(line);
            EXPECT_NE(at, std::string::npos) << line;
            EXPECT_LT(at, second) << line;
        }
        for (const std::string& line : c.absent)
            EXPECT_EQ(log.find(line), std::string::npos) << line;
    }
}
