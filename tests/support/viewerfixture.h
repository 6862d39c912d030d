#pragma once
// A viewer program run in this process on a fresh sample game folder, with a
// scripted keyboard (viewerscript.h) and the null sound device; message boxes
// go to standard error and the viewer's log can be read back.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "nullsound.h"
#include "scratchdir.h"
#include "viewerscript.h"

class ViewerFixture : public testing::Test {
protected:
    // The viewer's program name, which also names its log.
    explicit ViewerFixture(std::string name) : name_(std::move(name)) {}
    void SetUp() override;
    void TearDown() override;

    // Runs the viewer's main with its program path and the two arguments.
    template <typename Devices>
    int RunViewer(int (*viewerMain)(int, char**, Devices), const std::string& first, ViewerScriptInput* input,
                  const std::string& second)
    {
        std::string exe = program + "/" + name_;
        std::string firstArg = first, secondArg = second;
        char* argv[] = {exe.data(), firstArg.data(), secondArg.data(), nullptr};
        Devices devices;
        devices.Input.reset(input);
        devices.Sound = std::make_unique<NullSoundDevice>();
        return viewerMain(3, argv, std::move(devices));
    }
    std::string LogText() const;
    // Whether the run asked the driver for a full-screen mode (a display mode
    // with a refresh rate; the recording driver's log), as a start without
    // "-windowed" does.
    static bool FullScreenWasSet();

    ScratchDir dir;
    std::string root;
    std::string program;
    std::string previousFolder;

private:
    std::string name_;
};
