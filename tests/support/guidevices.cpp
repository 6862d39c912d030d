/*
 * Installs factories for a scripted input device, which is kept in Input, and a null sound device,
 * and sends message boxes to standard error; RemoveDevices resets both.
 */
#include "guidevices.h"

#include <cstdio>
#include <memory>
#include <string>

#include "brakkongui.h"
#include "controlinterface.h"
#include "messagebox.h"
#include "nullsound.h"

ScriptedInputDevice* GUITestDevices::Input = nullptr;

namespace {
std::unique_ptr<InputDevice> MakeInput()
{
    auto device = std::make_unique<ScriptedInputDevice>();
    GUITestDevices::Input = device.get();
    return device;
}
std::unique_ptr<SoundDevice> MakeSound() { return std::make_unique<NullSoundDevice>(); }
void ToStandardError(const std::string& text, const std::string& caption)
{
    std::fprintf(stderr, "%s\n%s\n", caption.c_str(), text.c_str());
}
}  // namespace

void GUITestDevices::InstallDevices()
{
    GUIDevices.Input = MakeInput;
    GUIDevices.Sound = MakeSound;
    SetMessageBoxHandler(ToStandardError);
}

void GUITestDevices::RemoveDevices()
{
    GUIDevices = GUIDeviceFactories{};
    SetMessageBoxHandler(nullptr);
}

void GUITestDevices::MoveMouseTo(int x, int y)
{
    // The scripted mouse holds a movement, not a position: the target less the current position,
    // so moving from 100 to 250 stores 150.
    Input->Mouse.X = x - BKControl->GetMouseX();
    Input->Mouse.Y = y - BKControl->GetMouseY();
}

void GUITestDevices::SetLeftButton(bool down) { Input->Mouse.Buttons[0] = down ? 0x80 : 0; }

void GUITestDevices::SetRightButton(bool down) { Input->Mouse.Buttons[1] = down ? 0x80 : 0; }
