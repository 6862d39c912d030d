#pragma once
// The input device tests drive: keys go down and up by SDL scan code (turned
// into DirectInput scan codes as the real device does), the mouse moves by
// script, and controllers are listed with their state. Reads can be made to
// fail, and dead zones, ranges and effects are recorded.

#include "inputdevice.h"

#include <vector>

struct ScriptedController {
    ControllerDeviceInfo Info;
    ControllerDeviceState State;
    bool Opens = true;
    bool Opened = false;
    bool ForceFeedback = false;  // a haptic device
    int DeadZone[INPUT_CONTROLLER_AXES] = {};
    std::vector<int> CreatedEffects;
    struct Played {
        int Effect, Magnitude, DirectionX, DirectionY;
        uint32_t Duration, Period;
        int Gain;
    };
    std::vector<Played> PlayedEffects;
};

class ScriptedInputDevice : public InputDevice {
public:
    // By SDL scan code, or by SDL's key name.
    void PressScancode(int sdlScancode);
    void ReleaseScancode(int sdlScancode);
    void PressKey(const char* name) { PressScancode(SdlScancodeFromName(name)); }
    void ReleaseKey(const char* name) { ReleaseScancode(SdlScancodeFromName(name)); }
    void ReleaseAllKeys();

    uint8_t Keys[INPUT_KEYBOARD_KEYS] = {};
    MouseDeviceState Mouse;  // motion and wheel are handed out once, then cleared
    bool Shift = false;
    bool KeyboardFails = false;
    bool MouseFails = false;
    int Acquires = 0;
    std::vector<ScriptedController> Controllers;

    bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) override;
    bool ReadMouse(MouseDeviceState& state) override;
    void Acquire() override { ++Acquires; }
    std::string KeyName(int scanCode) override { return KeyNameOfScanCode(scanCode); }
    int KeyCharacter(int scanCode) override { return KeyCharacterOfScanCode(scanCode, Shift); }
    int NumControllers() override { return static_cast<int>(Controllers.size()); }
    ControllerDeviceInfo GetControllerInfo(int index) override { return Controllers.at(index).Info; }
    bool OpenController(int index) override;
    void CloseController(int index) override { Controllers.at(index).Opened = false; }
    bool HasForceFeedback(int index) override { return Controllers.at(index).ForceFeedback; }
    bool SetControllerRange(int, int, int, int) override { return true; }
    bool SetControllerDeadZone(int index, int axis, int deadZone) override;
    bool ReadController(int index, ControllerDeviceState& state) override;
    bool CreateEffect(int index, int effect, bool constantForce) override;
    int PlayEffect(int index, int effect, int magnitude, int directionX, int directionY, uint32_t duration,
                   uint32_t period, int gain) override;
};
