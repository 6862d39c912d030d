#pragma once
// A small stand-in for the render driver: it reports a current display mode and
// a list of full-screen modes, accepts or refuses mode requests as told, and
// records what the engine asked for. Installed once per test program as the
// engine's RenderDriver; Reset() gives each test a fresh state.

#include <vector>

#include "handle.h"
#include "nulldriver.h"

class FakeRenderTarget : public DriverRenderTarget {
public:
    void Release() override { ++Releases; }
    void BindToStage(uint32_t) override {}
    void GetDescription(SURFACEDESC*) override {}
    void* LockLevel(uint32_t, SURFACEDESC*) override { return nullptr; }
    void UnlockLevel(uint32_t) override {}
    int Releases = 0;
};

class FakeDriver : public NullRenderDriver {
public:
    static FakeDriver& Installed()
    {
        static FakeDriver driver;
        static bool set = false;
        if (!set) {
            RenderDriver.Set(&driver);
            set = true;
        }
        driver.Reset();
        return driver;
    }

    void Reset()
    {
        Current = DRIVERMODE();
        Current.Width = 640;
        Current.Height = 480;
        Modes.clear();
        AcceptModes = true;
        Requests.clear();
        GammaRamps.clear();
    }

    void SetGammaRamp(const uint16_t* ramp) override { GammaRamps.emplace_back(ramp, ramp + 768); }
    uint8_t SetDisplayMode(const DRIVERMODE* mode) override
    {
        Requests.push_back(*mode);
        if (!AcceptModes)
            return 0;
        Current = *mode;
        return 1;
    }
    int32_t GetDisplayMode(DRIVERMODE* mode, int32_t index) override
    {
        if (index == -1)
            *mode = Current;
        else if (index >= 1 && index <= static_cast<int32_t>(Modes.size()))
            *mode = Modes[index - 1];
        return static_cast<int32_t>(Modes.size()) + 1;
    }

    static DRIVERMODE Mode(uint32_t width, uint32_t height, uint32_t refresh)
    {
        DRIVERMODE m;
        m.Width = width;
        m.Height = height;
        m.RefreshRate = refresh;
        return m;
    }

    DRIVERMODE Current;
    std::vector<DRIVERMODE> Modes;
    bool AcceptModes = true;
    std::vector<DRIVERMODE> Requests;
    std::vector<std::vector<uint16_t>> GammaRamps;
};
