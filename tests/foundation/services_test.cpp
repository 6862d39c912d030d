// The controller and sound objects install the reporters' hooks while they
// run, so a report shuts down exactly the services that are running.
#include "controlinterface.h"
#include "reportcapture.h"
#include "soundengine.h"

#include <gtest/gtest.h>

TEST(RunningServices, HooksFollowTheRunningFlags) {
    // Constructing the controller sets ControlRunning and installs both control hooks, but it
    // leaves the sound hook empty.
    BKControl = new ControllerInterface();
    EXPECT_EQ(ControlRunning, 1);
    EXPECT_NE(ShutdownControlHook, nullptr);
    EXPECT_NE(ReleaseLastInputHook, nullptr);
    EXPECT_EQ(ShutdownSoundHook, nullptr);
    // Deleting the controller clears the flag and both hooks again.
    delete BKControl;
    // The global is reset so that no later code reaches a deleted controller through it.
    BKControl = nullptr;
    EXPECT_EQ(ControlRunning, 0);
    EXPECT_EQ(ShutdownControlHook, nullptr);
    EXPECT_EQ(ReleaseLastInputHook, nullptr);
}

TEST(RunningServices, AReportDeletesOnlyWhatRuns) {
    struct Case {
        bool sound, control;
        std::vector<std::string> expected, absent;
    } cases[] = {
        {true, false, {"\nShut down sound engine...\nSound engine shut down\n\n"}, {"ControllerInterface shut down"}},
        {false, true, {"ControllerInterface shut down\n"}, {"Sound engine shut down"}},
        {false, false, {}, {"ControllerInterface shut down", "Sound engine shut down"}},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        ReportCapture capture(dir);
        bool sound = c.sound, control = c.control;
        // The services are started inside the child process, so each case starts from none
        // running; the fatal report ends that process with code 255.
        EXPECT_EXIT(
            {
                capture.Arm();
                if (sound) BKSound = new SoundEngine();
                if (control) BKControl = new ControllerInterface();
                ErrorMessage("Boom", "x.cpp", 1);
            },
            testing::ExitedWithCode(255), "");
        std::string log = capture.Log();
        // The services go between the two report blocks.
        size_t second = log.rfind("\n\n!!! Fatal error !!!\n");
        for (const std::string& line : c.expected) {
            size_t at = log.find(line);
            EXPECT_NE(at, std::string::npos) << line;
            EXPECT_LT(at, second) << line;
        }
        // A service that was never started must not be reported as shut down.
        for (const std::string& line : c.absent) EXPECT_EQ(log.find(line), std::string::npos) << line;
    }
}
