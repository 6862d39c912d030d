#pragma once
// A sample game folder and a run of shapeview in this process with a scripted
// keyboard: the script holds actions by keyboard read (the viewer reads the
// keyboard on every fourth step); after the last action the window's close
// message ends the run.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scratchdir.h"
#include "scriptedinput.h"

class ViewerScriptInput : public ScriptedInputDevice {
public:
    std::map<int, std::function<void(ViewerScriptInput&)>> Script;
    int Reads = 0;
    int CloseAt = 0;  // the read at which the close message is posted (0: after the last action)

    // Presses the key for one read: it goes up again at the next read.
    void Tap(const char* key);
    std::vector<std::string> Tapped;

    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override;
};

class ShapeViewFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs shapeview on the model (path as given on the command line) with the second argument.
    int Run(const std::string& model, ViewerScriptInput* input, const std::string& second = "-windowed");
    std::string LogText() const;

    ScratchDir dir;
    std::string root;
    std::string program;
    std::string previousFolder;
};
