// stuntforge's entry on the sample game with a scripted keyboard: the script
// acts by keyboard read (the manager reads the keyboard once an update step);
// closing the window asks while changes are unsaved. A manual clock keeps the
// number of steps per frame the same on every machine.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <SDL.h>

#include "brakkongui.h"
#include "clock.h"
#include "dialog.h"
#include "inputdevice.h"
#include "messagebox.h"
#include "messagepump.h"
#include "nullsound.h"
#include "samplegame.h"
#include "scratchdir.h"
#include "scriptedinput.h"
#include "stunt.h"
#include "stuntsets.h"

namespace {

constexpr int LAST_READ = 600;  // a run that gets this far has lost its way: it is ended

class ScriptInput : public ScriptedInputDevice {
public:
    static std::map<int, std::function<void(ScriptInput&)>> Script;
    static int Reads;

    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override
    {
        ++Reads;
        auto action = Script.find(Reads);
        if (action != Script.end())
            action->second(*this);
        if (Reads == LAST_READ) {
            StuntsInfo.Modified = 0;
            PostQuitMessage(0);
        }
        return ScriptedInputDevice::ReadKeyboard(keys);
    }
};
std::map<int, std::function<void(ScriptInput&)>> ScriptInput::Script;
int ScriptInput::Reads = 0;

// The real keyboard and mouse (SDL's), with SDL's event queue standing in for
// them: what the script pushes between two reads arrives as the system sends it.
class SdlScriptInput : public ScriptInput {
public:
    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override
    {
        ScriptInput::ReadKeyboard(keys);
        return device->ReadKeyboard(keys);
    }
    bool ReadMouse(MouseDeviceState& state) override { return device->ReadMouse(state); }

private:
    std::unique_ptr<InputDevice> device = CreateSdlInputDevice();
};

// A key pressed and let go again before the next read, as a quick tap while a
// frame is drawn.
void QuickTap(SDL_Scancode key)
{
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = key;
        SDL_PushEvent(&e);
    }
}

std::unique_ptr<InputDevice> MakeInput() { return std::make_unique<ScriptInput>(); }
std::unique_ptr<InputDevice> MakeSdlInput() { return std::make_unique<SdlScriptInput>(); }
std::unique_ptr<SoundDevice> MakeSound() { return std::make_unique<NullSoundDevice>(); }

}  // namespace

class StuntForgeApp : public testing::Test {
protected:
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        previousFolder = std::filesystem::current_path().string();
        root = dir.Path() + "/Game";
        WriteSampleGame(root);
        ResetQuitMessage();
        // The frame clock stands still: every frame counts as the engine's
        // zero-reading frame time, whatever the machine's speed.
        SetClock(&clock);
        ScriptInput::Script.clear();
        ScriptInput::Reads = 0;
        SetMessageBoxHandler([](const std::string& text, const std::string& caption) {
            fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler(nullptr);
        SetClock(nullptr);
        ResetQuitMessage();
        std::filesystem::current_path(previousFolder);
    }
    int Run(const std::string& programFolder, std::unique_ptr<InputDevice> (*input)() = MakeInput)
    {
        std::string exe = programFolder + "/stuntforge", tile = "minijump.bfl", windowed = "-windowed";
        char* argv[] = {exe.data(), tile.data(), windowed.data(), nullptr};
        GUIDeviceFactories devices;
        devices.Input = input;
        devices.Sound = MakeSound;
        return StuntForgeMain(3, argv, devices);
    }
    std::string Read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Tap(int read, const char* key)
    {
        ScriptInput::Script[read] = [key](ScriptInput& in) { in.PressKey(key); };
        ScriptInput::Script[read + 1] = [key](ScriptInput& in) { in.ReleaseKey(key); };
    }

    ScratchDir dir;
    ManualClock clock;
    std::string root;
    std::string previousFolder;
};

TEST_F(StuntForgeApp, ClosingTheWindowWithUnsavedChangesAsks)
{
    static bool asked = false;
    static bool stillRunning = false;
    ScriptInput::Script[5] = [](ScriptInput& in) {
        StuntGUI->SelectObject(StuntGUI->GetObject("btnAddStunt"));
        in.PressKey("Return");
    };
    ScriptInput::Script[6] = [](ScriptInput& in) { in.ReleaseKey("Return"); };
    ScriptInput::Script[10] = [](ScriptInput&) { PostQuitMessage(0); };
    ScriptInput::Script[19] = [](ScriptInput&) {
        GUIDialog* d = StuntGUI->GetOpenDialog();
        std::string text = d ? d->GetElement(0)->GetText() : "";
        for (char& c : text)
            c = c == '|' ? ' ' : c;
        asked = text.find("saving?") != std::string::npos && StuntGUI->IsShutDownRequested() == 0;
        if (!asked)
            fprintf(stderr, "dialog text: %s\n", text.c_str());
    };
    Tap(20, "Escape");  // closes the question: the editor goes on
    ScriptInput::Script[30] = [](ScriptInput&) {
        stillRunning = StuntGUI->GetOpenDialog() == nullptr && StuntsInfo.NumSets == 3;
        PostQuitMessage(0);
    };
    Tap(40, "Left");
    Tap(42, "Left");
    Tap(44, "Return");  // "Quit"
    EXPECT_EQ(Run(root + "/Tools/Stuntforge"), 1);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(stillRunning);
    EXPECT_LT(ScriptInput::Reads, LAST_READ);
    EXPECT_EQ(Read(root + "/TrkData/Tiles/minijump.bst"), SampleMiniJumpStunts());
    const std::string log = Read(root + "/Tools/Stuntforge/stuntforge.log");
    EXPECT_NE(log.find("-- Stuntforge Logfile --"), std::string::npos);
    EXPECT_NE(log.find("BrakkonGUI shut down"), std::string::npos);
}

TEST_F(StuntForgeApp, ClosingTheWindowWithoutChangesEnds)
{
    ScriptInput::Script[5] = [](ScriptInput&) { PostQuitMessage(0); };
    EXPECT_EQ(Run(root + "/Tools/Stuntforge"), 1);
    EXPECT_LT(ScriptInput::Reads, 20);
}

// Escape tapped quicker than the editor reads the keyboard (the mouse resting on
// an element, the page's ticker running) still asks at once.
TEST_F(StuntForgeApp, AQuickEscapeBetweenTwoReadsAsks)
{
    static std::string asked;
    ScriptInput::Script[5] = [](ScriptInput&) {
        StuntGUI->SelectObject(StuntGUI->GetObject("btnAddStunt"));
        QuickTap(SDL_SCANCODE_RETURN);
    };
    ScriptInput::Script[10] = [](ScriptInput&) { QuickTap(SDL_SCANCODE_ESCAPE); };
    ScriptInput::Script[12] = [](ScriptInput&) {
        GUIDialog* d = StuntGUI->GetOpenDialog();
        asked = d ? d->GetElement(0)->GetText() : "";
        StuntsInfo.Modified = 0;
        PostQuitMessage(0);
    };
    EXPECT_EQ(Run(root + "/Tools/Stuntforge", MakeSdlInput), 1);
    EXPECT_EQ(StuntsInfo.NumSets, 3);
    for (char& c : asked)
        c = c == '|' ? ' ' : c;
    EXPECT_NE(asked.find("Quit without saving?"), std::string::npos) << asked;
    EXPECT_EQ(Read(root + "/TrkData/Tiles/minijump.bst"), SampleMiniJumpStunts());
}

// A brknpath.ini that is a link to itself is not found either; the report
// adds why.
TEST_F(StuntForgeApp, ABrknpathIniThatLinksToItselfIsNotFound)
{
    std::filesystem::remove(root + "/brknpath.ini");
    std::filesystem::create_symlink("brknpath.ini", root + "/brknpath.ini");
    EXPECT_EXIT(Run(root + "/Tools/Stuntforge"), testing::ExitedWithCode(255),
                "Unable to locate Brakkon installation directory! Make sure you only load BFL files located inside of "
                "this directory!\nCouldn't check 'brknpath.ini': Too many levels of symbolic links\n\\(this "
                "message was produced in:\nfile guiprogram\\.cpp");
}

TEST_F(StuntForgeApp, AProgramOutsideTheGameFolderIsRefused)
{
    const std::string outside = dir.Path() + "/Elsewhere/Tools/Stuntforge";
    std::filesystem::create_directories(outside);
    EXPECT_EXIT(Run(outside), testing::ExitedWithCode(255),
                "Unable to locate Brakkon installation directory! Make sure you only load BFL files located inside of "
                "this directory!");
}
