#pragma once
// A controller interface on the sample game with a scripted input device.

#include "controlinterface.h"
#include "gameservices.h"
#include "scriptedinput.h"

#include <gtest/gtest.h>

#include <cstdlib>

class InputTest : public testing::Test {
protected:
    // Creates the controller; controllers are the scripted devices listed at start.
    ControllerInterface& Start(std::vector<ScriptedController> controllers = {})
    {
        // No user settings: the head tracker's library is not installed.
        setenv("XDG_CONFIG_HOME", (game.Root() + configHome).c_str(), 1);
        auto device = std::make_unique<ScriptedInputDevice>();
        device->Controllers = std::move(controllers);
        input = device.get();
        static int window;
        BKControl = new ControllerInterface(nullptr, &window, std::move(device));
        return *BKControl;
    }
    void TearDown() override
    {
        delete BKControl;
        BKControl = nullptr;
    }
    static ScriptedController Pad(const char* name, int subtype)
    {
        ScriptedController c;
        c.Info.ProductName = name;
        c.Info.Subtype = subtype;
        return c;
    }

    GameServices game;
    std::string configHome = "/no-config";  // below the game root
    ScriptedInputDevice* input = nullptr;
};
