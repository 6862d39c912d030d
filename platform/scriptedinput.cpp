/*
 * Implements the scripted device's calls over its public fields: tests set keys, mouse motion and
 * controllers directly, each read copies them out, and the failure flags and each controller's
 * Opens decide what a read or open returns. Controller calls index through at(), so an index past
 * the listed controllers throws std::out_of_range instead of returning false.
 */
#include "scriptedinput.h"

#include <cstring>

void ScriptedInputDevice::PressScancode(int sdlScancode)
{
    const int code = ScanCodeFromSdlScancode(sdlScancode);
    // Scan codes that convert to 0 or below have no key, so the press is dropped.
    if (code > 0)
        Keys[code] = 0x80;
}

void ScriptedInputDevice::ReleaseScancode(int sdlScancode)
{
    const int code = ScanCodeFromSdlScancode(sdlScancode);
    if (code > 0)
        Keys[code] = 0;
}

void ScriptedInputDevice::ReleaseAllKeys() { std::memset(Keys, 0, sizeof Keys); }

bool ScriptedInputDevice::ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS])
{
    if (KeyboardFails)
        return false;
    std::memcpy(keys, Keys, INPUT_KEYBOARD_KEYS);
    return true;
}

bool ScriptedInputDevice::ReadMouse(MouseDeviceState& state)
{
    if (MouseFails)
        return false;
    state = Mouse;
    // Motion and wheel are relative, so once handed out they are cleared; the buttons stay as the
    // test set them.
    Mouse.X = Mouse.Y = Mouse.Wheel = 0;
    return true;
}

bool ScriptedInputDevice::OpenController(int index)
{
    ScriptedController& c = Controllers.at(index);
    // Opened follows Opens, so a controller scripted not to open also fails every later read.
    c.Opened = c.Opens;
    return c.Opens;
}

bool ScriptedInputDevice::SetControllerDeadZone(int index, int axis, int deadZone)
{
    Controllers.at(index).DeadZone[axis] = deadZone;
    return true;
}

bool ScriptedInputDevice::ReadController(int index, ControllerDeviceState& state)
{
    if (!Controllers.at(index).Opened)
        return false;
    state = Controllers[index].State;
    return true;
}

bool ScriptedInputDevice::CreateEffect(int index, int effect, bool)
{
    Controllers.at(index).CreatedEffects.push_back(effect);
    return true;
}

int ScriptedInputDevice::PlayEffect(int index, int effect, int magnitude, int directionX, int directionY,
                                    uint32_t duration, uint32_t period, int gain)
{
    Controllers.at(index).PlayedEffects.push_back({effect, magnitude, directionX, directionY, duration, period, gain});
    // The effect is only recorded and 0 is returned whatever was asked.
    return 0;
}
