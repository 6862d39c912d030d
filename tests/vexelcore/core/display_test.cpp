// Display modes and the window: switching, the driver's refusals, activation,
// the window callback and the display reset of the fatal reports.

#include <gtest/gtest.h>

#include <cstdio>

#include "engine.h"
#include "fakedriver.h"
#include "fatalerror.h"
#include "messagebox.h"
#include "messagepump.h"

namespace {

class DisplayTest : public testing::Test {
protected:
    void SetUp() override
    {
        DesktopWidth = 1024;
        DesktopHeight = 768;
        DesktopDepth = 32;
        DesktopRefreshRate = 75;
        driver = &FakeDriver::Installed();
        engine = new RenderEngine(nullptr, 0, "test", STARTUP_NORMAL);
        engine->StartDisplay();
        engine->SetDefaultRenderOptions();
        engine->QueryVideoMode();
    }
    void TearDown() override
    {
        BKRender = nullptr;
        EngineRunning = 0;
        EngineInputDownHook = nullptr;
        delete engine;
    }
    void Run()  // as after start-up: the engine is the running one
    {
        BKRender = engine;
        EngineRunning = 1;
    }

    FakeDriver* driver = nullptr;
    RenderEngine* engine = nullptr;
};

TEST_F(DisplayTest, ToggleToFullScreenAndBack)
{
    engine->ToggleFullscreen();
    ASSERT_EQ(driver->Requests.size(), 1u);
    EXPECT_EQ(driver->Requests[0].Width, 1024u);
    EXPECT_EQ(driver->Requests[0].Height, 768u);
    EXPECT_EQ(driver->Requests[0].RefreshRate, 75u);
    EXPECT_TRUE(engine->IsFullscreen());
    EXPECT_EQ(engine->CurrVMode->Width, 1024.0f);
    EXPECT_EQ(engine->CurrVMode->RefreshRate, 75.0f);
    EXPECT_FLOAT_EQ(engine->CurrVMode->ScaleX, 1.6f);
    EXPECT_EQ(engine->DisplayMode.Width, 1024.0f);
    EXPECT_EQ(driver->GammaRamps.size(), 1u);  // an accepted mode sends the ramp

    engine->ToggleFullscreen();
    EXPECT_FALSE(engine->IsFullscreen());
    EXPECT_EQ(driver->Current.Width, 640u);
    EXPECT_EQ(driver->Current.RefreshRate, 0u);
    EXPECT_EQ(engine->CurrVMode->Width, 640.0f);
    EXPECT_EQ(engine->CurrVMode->RefreshRate, 0.0f);
}

TEST_F(DisplayTest, RefusedModesRecordWhatTheDriverShows)
{
    driver->AcceptModes = false;
    engine->ToggleFullscreen();
    EXPECT_FALSE(engine->IsFullscreen());
    EXPECT_EQ(engine->CurrVMode->Width, 640.0f);
    EXPECT_TRUE(driver->GammaRamps.empty());

    // Full screen that the driver will not leave: still full screen.
    driver->Current = FakeDriver::Mode(1024, 768, 75);
    engine->Fullscreen = 1;
    engine->ToggleFullscreen();
    EXPECT_TRUE(engine->IsFullscreen());
}

TEST_F(DisplayTest, DeactivationRemembersOnlyARealSwitch)
{
    Run();
    // Windowed: deactivation and activation change nothing.
    engine->SetWindowActive(0);
    EXPECT_EQ(engine->FullscreenBeforeDeactivation, 0);
    engine->SetWindowActive(1);
    EXPECT_TRUE(driver->Requests.empty());

    // Full screen: deactivation drops to the window, activation returns.
    engine->ToggleFullscreen();
    engine->SetWindowActive(0);
    EXPECT_EQ(engine->FullscreenBeforeDeactivation, 1);
    EXPECT_EQ(driver->Current.RefreshRate, 0u);
    EXPECT_EQ(engine->IsWindowActive(), 0);
    engine->SetWindowActive(1);
    EXPECT_EQ(driver->Current.RefreshRate, 75u);
    EXPECT_EQ(engine->FullscreenBeforeDeactivation, 0);

    // The driver refuses the window: nothing to return from on activation.
    driver->AcceptModes = false;
    engine->SetWindowActive(0);
    EXPECT_EQ(engine->FullscreenBeforeDeactivation, 0);
    engine->SetWindowActive(1);  // no "curr.RefreshRate == 0" failure
    EXPECT_TRUE(engine->IsFullscreen());
}

TEST_F(DisplayTest, DisplayResetOnlyLeavesFullScreen)
{
    Run();
    // A program started "-windowed" stays in its window for the error box.
    EXPECT_FALSE(engine->NeedsDisplayReset());
    EngineDisplayReset();
    EXPECT_TRUE(driver->Requests.empty());
    EXPECT_FALSE(engine->IsFullscreen());

    engine->ToggleFullscreen();
    EXPECT_TRUE(engine->NeedsDisplayReset());
    EngineDisplayReset();
    EXPECT_EQ(driver->Current.RefreshRate, 0u);
    EXPECT_FALSE(engine->IsFullscreen());
}

TEST_F(DisplayTest, ModeListDropsDuplicatesAndStopsAt256)
{
    driver->Modes = {FakeDriver::Mode(800, 600, 60), FakeDriver::Mode(1024, 768, 60), FakeDriver::Mode(800, 600, 60),
                     FakeDriver::Mode(800, 600, 75)};
    DDRAWDRIVER* list = EnumVideoModes();
    ASSERT_EQ(list->NumModes, 3);
    EXPECT_EQ(list->Modes[2].Width, 800.0f);
    EXPECT_EQ(list->Modes[2].RefreshRate, 75.0f);
    EXPECT_EQ(list->Modes[0].Depth, 32);
    EXPECT_EQ(list->Depth, 32);

    driver->Modes.clear();
    for (uint32_t i = 0; i < 300; ++i)
        driver->Modes.push_back(FakeDriver::Mode(100 + i, 100, 60));
    list = EnumVideoModes();
    EXPECT_EQ(list->NumModes, 256);
    EXPECT_EQ(list->Modes[255].Width, 355.0f);
}

// What the display looked like when the fatal report showed its box.
void PrintDisplayAtBox(const std::string&, const std::string&)
{
    DRIVERMODE mode;
    RenderDriver->GetDisplayMode(&mode, -1);
    std::fprintf(stderr, "box over %ux%u refresh %u\n", mode.Width, mode.Height, mode.RefreshRate);
}

using DisplayDeathTest = DisplayTest;

TEST_F(DisplayDeathTest, FatalReportLeavesOnlyFullScreen)
{
    Run();
    InstallEngineFatalHooks();
    SetMessageBoxHandler(PrintDisplayAtBox);
    // Started windowed: the box shows over the unchanged window.
    EXPECT_EXIT(BKERROR("Boom"), testing::ExitedWithCode(255), "box over 640x480 refresh 0\n");
    // Full screen: the report drops to the window first.
    engine->ToggleFullscreen();
    EXPECT_EXIT(BKERROR("Boom"), testing::ExitedWithCode(255), "box over 640x480 refresh 0\n");
    RemoveEngineFatalHooks();
    SetMessageBoxHandler(nullptr);
}

bool heldKeys[256];
bool InputDown(uint16_t input) { return heldKeys[input]; }

TEST_F(DisplayTest, WindowCallback)
{
    Run();
    ResetQuitMessage();
    EXPECT_EQ(EngineWindowCallback(nullptr, WM_CLOSE, 0, 0), 0);
    EXPECT_FALSE(PumpMessages());
    EXPECT_EQ(QuitExitCode(), 0);
    ResetQuitMessage();

    // F11 toggles only with both left control and left shift held.
    EngineInputDownHook = InputDown;
    heldKeys[29] = true;
    EngineWindowCallback(nullptr, WM_KEYUP, VK_F11, 0);
    EXPECT_FALSE(engine->IsFullscreen());
    heldKeys[42] = true;
    EngineWindowCallback(nullptr, WM_KEYUP, VK_F11, 0);
    EXPECT_TRUE(engine->IsFullscreen());

    // Deactivation through the callback; F11 then does nothing.
    EngineWindowCallback(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(engine->IsWindowActive(), 0);
    EXPECT_FALSE(engine->IsFullscreen());
    EngineWindowCallback(nullptr, WM_KEYUP, VK_F11, 0);
    EXPECT_FALSE(engine->IsFullscreen());
    EngineWindowCallback(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(engine->IsFullscreen());

    // Without the controller, F11 is ignored.
    EngineInputDownHook = nullptr;
    EngineWindowCallback(nullptr, WM_KEYUP, VK_F11, 0);
    EXPECT_TRUE(engine->IsFullscreen());

    // Not running: activation messages are ignored.
    EngineRunning = 0;
    EngineWindowCallback(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(engine->IsWindowActive(), 1);
}

TEST_F(DisplayTest, StartDisplayDefaults)
{
    EXPECT_EQ(engine->DisplayDriver, -1);
    EXPECT_EQ(engine->ModelFolderKey, "EDITOR");
    EXPECT_EQ(engine->TextureFolderKey, "TEXTURES");
    EXPECT_EQ(engine->DepthRange[0], 0.3f);
    EXPECT_EQ(engine->DepthRange[1], 1000.0f);
    EXPECT_EQ(GetDisplayDriverCount(), 0);
    engine->SetDisplayDriver(7);
    EXPECT_EQ(engine->DisplayDriver, 0);
}

}  // namespace
