#pragma once
// A sample game folder with the program's own services (log, game directory,
// localization) and a GUI manager on the recording driver, a scripted input
// device and the null sound device; element callbacks are recorded.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "brakkongui.h"
#include "gameservices.h"
#include "scratchdir.h"
#include "guidevices.h"

class GUIFixture : public testing::Test, public GUITestDevices {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the manager on a page of the interface folder.
    BrakkonGUI* Start(const std::string& page = "sample.bgf", GUIPageProcessFunction process = nullptr,
                      GUIPageInitFunction init = nullptr);
    void Stop();
    // Writes a page file into the interface folder.
    void WritePage(const std::string& name, const std::string& text) const;

    // Input: keys by SDL name, held until let go; one input pass of the manager.
    void Press(const char* key);
    void Let(const char* key);
    void Pass();
    // Press, one pass, let go, one pass.
    void Tap(const char* key);

    std::string LogText() const;

    ScratchDir dir;
    std::string root;
    std::string program;
    TestGameServices services;
    BrakkonGUI* gui = nullptr;

public:
    // The calls of Record: element name and message.
    static std::vector<std::pair<std::string, int>> Messages;
    static void Record(GUIBaseObject* obj, int8_t msg);
    static int Count(const std::string& name, int msg);
};
