/*
 * Runs each GUI test on a sample game in a scratch folder: SetUp starts the game services, copies
 * their root and program paths and installs the test devices, and TearDown deletes any manager,
 * removes the devices and stops the services. Start builds the manager on a page and runs one
 * frame, and the input helpers drive the scripted device and run input passes. Record is an
 * element callback that appends name and message to a shared list, which Count searches.
 */
#include "guifixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "baseobj.h"
#include "engine.h"
#include "controlinterface.h"
#include "engine.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"
#include "recordlog.h"
#include "samplegame.h"

// Emptied in SetUp, so each test counts only its own calls.
std::vector<std::pair<std::string, int>> GUIFixture::Messages;

// A null element is recorded under the empty name.
void GUIFixture::Record(GUIBaseObject* obj, int8_t msg) { Messages.emplace_back(obj ? obj->GetObjectName() : "", msg); }

int GUIFixture::Count(const std::string& name, int msg)
{
    int n = 0;
    for (const auto& m : Messages)
        if (m.first == name && m.second == msg)
            ++n;
    return n;
}

void GUIFixture::SetUp()
{
    // The manager runs device threads; death tests start a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    services.Start(dir.Path(), "gui.log");
    root = services.root;
    program = services.program;
    InstallDevices();
    Messages.clear();
}

void GUIFixture::TearDown()
{
    Stop();
    RemoveDevices();
    services.Stop();
}

BrakkonGUI* GUIFixture::Start(const std::string& page, GUIPageProcessFunction process, GUIPageInitFunction init)
{
    gui = new BrakkonGUI(nullptr, 0, "gui test", page, process, init);
    // One update step: inputs released while the page was built count again once
    // a poll has seen them up, and the step ends the page's change.
    BKRender->SetFrameTime(0.015f);
    gui->RunFrame();
    return gui;
}

void GUIFixture::Stop()
{
    delete gui;
    gui = nullptr;
}

void GUIFixture::WritePage(const std::string& name, const std::string& text) const
{
    std::ofstream out(root + "/Intrface/" + name, std::ios::binary);
    out << text;
}

void GUIFixture::Press(const char* key) { Input->PressKey(key); }
void GUIFixture::Let(const char* key) { Input->ReleaseKey(key); }
void GUIFixture::Pass() { gui->HandleInput(); }

void GUIFixture::Tap(const char* key)
{
    Press(key);
    Pass();
    Let(key);
    Pass();
}

std::string GUIFixture::LogText() const
{
    std::ifstream in(program + "/gui.log", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
