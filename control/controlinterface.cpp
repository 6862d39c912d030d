// The controller interface: construction, the keyboard and mouse devices, the
// update step and the queries on inputs, events and the mouse.

#include "controlinterface.h"

#include "controlassert.h"
#include "engine.h"
#include "headtracker.h"
#include "locengine.h"
#include "logfile.h"
#include "path.h"

#include <cstring>

// Set to 1 only at the end of the constructor and back to 0 first thing in the destructor; the
// hooks below act only while it is 1.
ControllerInterface* BKControl = nullptr;
unsigned char ControllerInitialised = 0;

namespace {

// Installed as ReleaseLastInputHook. It releases the most recent input, so that input must be let
// go before it counts again.
void ReleaseLastInputForReport()
{
    if (ControllerInitialised && BKControl)
        BKControl->ReleaseInput(BKControl->GetLastInput());
}

// Installed as ShutdownControlHook. The destructor clears ControllerInitialised, so a second call
// returns without deleting again.
void ShutdownControlForReport()
{
    if (!ControllerInitialised)
        return;
    delete BKControl;
    BKControl = nullptr;
}

// The range is tested before the signed cast, so out-of-range numbers never reach IsInputDown's
// checks.
bool InputDownForEngine(uint16_t input)
{
    return ControllerInitialised && BKControl && input < static_cast<uint16_t>(MAX_INPUT_NUM) &&
           BKControl->IsInputDown(static_cast<int16_t>(input));
}

// Callers repeat the range test after these checks and return 0 or do nothing rather than index
// the arrays.
void CheckInput(int16_t input)
{
    CONTROL_ASSERT(input > NO_INPUT, "input > NO_INPUT");
    CONTROL_ASSERT(input < MAX_INPUT_NUM, "input < MAX_INPUT_NUM");
}

void CheckEvent(int8_t event)
{
    CONTROL_ASSERT(event >= 0, "event >= 0");
    CONTROL_ASSERT(event < NUM_GAMEEVENTS, "event < NUM_GAMEEVENTS");
}

}  // namespace

// Names are read before the devices are made. The default bindings of every configuration are set
// before LoadControlSettings, so saved settings override them. The hooks are installed last, once
// the controller is complete, and StartDirectInput replaces a null device with the SDL one.
ControllerInterface::ControllerInterface(void* instance, WindowHandle window, std::unique_ptr<InputDevice> device)
{
    CONTROL_ASSERT(BKDir != nullptr, "BKDir != NULL");
    CONTROL_ASSERT(BKLocalize != nullptr, "BKLocalize != NULL");
    WriteLog("Create ControllerInterface...\n");
    Instance = instance;
    Window = window;
    Input = std::move(device);
    ActiveConfig = CONF_KEYBOARD;
    ReadInputNames();
    ReadEventNames();
    StartDirectInput();
    ClearInputStates();
    for (int8_t c = 0; c < NUM_CONFIGS; ++c)
        SetDefaultBindings(c);
    LoadControlSettings();
    ControllerInitialised = 1;
    ReleaseLastInputHook = ReleaseLastInputForReport;
    ShutdownControlHook = ShutdownControlForReport;
    EngineInputDownHook = InputDownForEngine;
    WriteLog("ControllerInterface initialised\n\n");
}

// The flag and hooks are cleared before the devices go, so the hooks cannot reach a half-destroyed
// controller; the engine hook is cleared only if it still points here.
ControllerInterface::~ControllerInterface()
{
    ControllerInitialised = 0;
    ReleaseLastInputHook = nullptr;
    ShutdownControlHook = nullptr;
    if (EngineInputDownHook == InputDownForEngine)
        EngineInputDownHook = nullptr;
    ShutDownDirectInput();
    WriteLog("ControllerInterface shut down\n");
}

// The checks demand a fresh start: no devices, and every controller slot negative, meaning none is
// open.
void ControllerInterface::StartDirectInput()
{
    CONTROL_ASSERT(!DInputObj, "DInputObj == NULL");
    CONTROL_ASSERT(!DIKeyb, "DIKeyb == NULL");
    CONTROL_ASSERT(!DIMouse, "DIMouse == NULL");
    CONTROL_ASSERT(DIJoystick[0] < 0, "DIJoystick[0] == NULL");
    CONTROL_ASSERT(DIJoystick[1] < 0, "DIJoystick[1] == NULL");
    CONTROL_ASSERT(DIJoystick[2] < 0, "DIJoystick[2] == NULL");
    CONTROL_ASSERT(DIJoystick[3] < 0, "DIJoystick[3] == NULL");
    WriteLog("Starting DirectInput...\n");
    if (!Input)
        Input = CreateSdlInputDevice();
    if (!Input)
        CONTROL_ERROR("Error in ControllerInterface!\nThe DirectInput object couldn't be created!\nPerhaps you need "
                      "more free memory.\n");
    DInputObj = true;
    WriteLog("DirectInput object ok!\n");
    CreateKeyboardDevice();
    CreateMouseDevice();
    CreateControllerDevices();
    StartSpecialHardware();
    WriteLog("DirectInput initialised\n");
}

// The tracker is kept only when it is available, so a non-null HeadTrackerPtr is one that
// UpdateControls can poll.
void ControllerInterface::StartSpecialHardware()
{
    CONTROL_ASSERT(DInputObj, "DInputObj != NULL");
    WriteLog("Searching for special controller hardware...\n");
    HeadTrackerPtr = new HeadTracker(Window);
    if (!HeadTrackerPtr->IsHeadTrackerAvailable()) {
        HeadTrackerPtr->StopHeadTracker();
        delete HeadTrackerPtr;
        HeadTrackerPtr = nullptr;
    }
}

void ControllerInterface::CreateKeyboardDevice()
{
    CONTROL_ASSERT(DInputObj, "DInputObj != NULL");
    CONTROL_ASSERT(!DIKeyb, "DIKeyb == NULL");
    DIKeyb = true;
    Input->Acquire();
    // The keyboard configuration is reset to its defaults and named, and names are taken for key
    // codes 0 to 220 inclusive.
    ControllerConfiguration& k = Config[CONF_KEYBOARD];
    k = ControllerConfiguration{};
    k.Name = BKLocalize->GetLocalizedString("gametext/controls.txt", "KEYBOARD");
    for (int i = 0; i <= 220; ++i)
        InputName[i] = Input->KeyName(i);
    WriteLog("Keyboard ok!\n");
}

void ControllerInterface::CreateMouseDevice()
{
    CONTROL_ASSERT(DInputObj, "DInputObj != NULL");
    CONTROL_ASSERT(!DIMouse, "DIMouse == NULL");
    DIMouse = true;
    Input->Acquire();
    SetMouseBounds(0, 0, 640, 480);
    LeftDown = RightDown = LeftClicked = RightClicked = 0;
    Wheel = 0;
    LeftClickConsumed = RightClickConsumed = WheelConsumed = 0;
    MouseSensitivity = 1.0f;
    WriteLog("Mouse ok!\n");
}

void ControllerInterface::ShutDownSpecialHardware()
{
    WriteLog("Shutting down special controller hardware...\n");
    if (HeadTrackerPtr) {
        HeadTrackerPtr->StopHeadTracker();
        delete HeadTrackerPtr;
        HeadTrackerPtr = nullptr;
    }
}

void ControllerInterface::ShutDownDirectInput()
{
    WriteLog("Shut down DirectInput...\n");
    // The order is head tracker, keyboard and mouse flags, then each open controller of
    // configurations 1 and up (configuration 0, the keyboard, has none), and the device last,
    // since closing controllers goes through it.
    ShutDownSpecialHardware();
    if (DInputObj) {
        if (DIKeyb) {
            DIKeyb = false;
            WriteLog("Keyboard released\n");
        }
        if (DIMouse) {
            DIMouse = false;
            WriteLog("Mouse released\n");
        }
        const char* const released[NUM_CONFIGS] = {"", "Steering wheel released\n", "Game pad released\n",
                                                   "Joystick released\n"};
        for (int c = 1; c < NUM_CONFIGS; ++c)
            if (DIJoystick[c] >= 0) {
                Input->CloseController(DIJoystick[c]);
                DIJoystick[c] = -1;
                WriteLog(released[c]);
            }
        Input.reset();
        DInputObj = false;
        WriteLog("DirectInput object deleted\n");
    }
    WriteLog("DirectInput shut down\n");
}

void ControllerInterface::ClearInputStates()
{
    // WaitRelease and the click-consumed flags are left as they are, so an input released before
    // the clear still has to be let go.
    std::memset(InputState, 0, sizeof InputState);
    LastInput = NO_INPUT;
    std::memset(EventState, 0, sizeof EventState);
    LeftDown = RightDown = LeftClicked = RightClicked = 0;
    Wheel = 0;
    std::memset(Button, 0, sizeof Button);
}

void ControllerInterface::PollKeyboard()
{
    // On a failed read the device is acquired again, and last frame's states stand.
    if (!Input->ReadKeyboard(KeyBuffer)) {
        Input->Acquire();
        return;
    }
    // Bit 0x80 means held. A key that is let go clears its wait flag, and a held key still waiting
    // for release stays off. The loop runs downward, so LastInput ends as the lowest-numbered held
    // key; code 0 is not polled.
    for (int i = LAST_KEY_INPUT; i >= 1; --i) {
        if (!(KeyBuffer[i] & 0x80)) {
            InputState[i] = 0;
            WaitRelease[i] = 0;
        } else if (!WaitRelease[i]) {
            InputState[i] = 1;
            LastInput = static_cast<int16_t>(i);
        }
    }
}

void ControllerInterface::PollMouse()
{
    if (!Input->ReadMouse(MouseData)) {
        Input->Acquire();
        return;
    }
    // A click is latched while the button is held and not yet consumed; letting go clears the
    // consumed flag, so the next press counts.
    if (MouseData.Buttons[0] & 0x80) {
        LeftDown = 1;
        if (!LeftClickConsumed)
            LeftClicked = 1;
    } else {
        LeftDown = LeftClicked = LeftClickConsumed = 0;
    }
    if (MouseData.Buttons[1] & 0x80) {
        RightDown = 1;
        if (!RightClickConsumed)
            RightClicked = 1;
    } else {
        RightDown = RightClicked = RightClickConsumed = 0;
    }
    // Movement is scaled, truncated to an integer, then clamped: a raw step of 7 at sensitivity
    // 1.5 moves 10.
    Mouse.X = static_cast<int16_t>(Mouse.X + static_cast<int16_t>(MouseData.X * MouseSensitivity));
    Mouse.Y = static_cast<int16_t>(Mouse.Y + static_cast<int16_t>(MouseData.Y * MouseSensitivity));
    if (Mouse.X < Mouse.MinX)
        Mouse.X = Mouse.MinX;
    if (Mouse.X > Mouse.MaxX)
        Mouse.X = Mouse.MaxX;
    if (Mouse.Y < Mouse.MinY)
        Mouse.Y = Mouse.MinY;
    if (Mouse.Y > Mouse.MaxY)
        Mouse.Y = Mouse.MaxY;
    // The wheel takes the low 16 bits of the reading, and each poll makes it unconsumed again.
    Wheel = static_cast<int16_t>(MouseData.Wheel & 0xFFFF);
    WheelConsumed = 0;
}

void ControllerInterface::UpdateControls()
{
    PollKeyboard();
    PollMouse();
    // The controllers of other configurations are polled only when one of those configurations is
    // active.
    if (ActiveConfig != CONF_KEYBOARD)
        PollController();
    if (HeadTrackerPtr)
        HeadTrackerPtr->PollHeadTracker();
    // Events are rebuilt on every update from the active configuration's bindings. An event is on
    // only when its bound input's state is exactly 1, so an event with a negative binding stays
    // off.
    for (int e = 0; e < NUM_GAMEEVENTS; ++e) {
        const int16_t b = Config[ActiveConfig].Binding[e];
        EventState[e] = (b >= 0 && b < MAX_INPUT_NUM && InputState[b] == 1) ? 1 : 0;
    }
}

uint8_t ControllerInterface::IsInputDown(int16_t input) const
{
    if (input == NO_INPUT)
        return 0;
    CheckInput(input);
    if (input < 0 || input >= MAX_INPUT_NUM)
        return 0;
    return InputState[input];
}

uint8_t ControllerInterface::IsWaitingForRelease(int16_t input) const
{
    if (input == NO_INPUT)
        return 0;
    CheckInput(input);
    if (input < 0 || input >= MAX_INPUT_NUM)
        return 0;
    return WaitRelease[input];
}

void ControllerInterface::SetEventsOfInput(int16_t input, uint8_t state)
{
    for (int e = 0; e < NUM_GAMEEVENTS; ++e)
        if (Config[ActiveConfig].Binding[e] == input)
            EventState[e] = state;
}

// The input stays off until PollKeyboard sees it let go, because a held key waiting for release is
// not set again; events bound to it turn off too.
void ControllerInterface::ReleaseInput(int16_t input)
{
    if (input == NO_INPUT)
        return;
    CheckInput(input);
    if (input < 0 || input >= MAX_INPUT_NUM)
        return;
    InputState[input] = 0;
    WaitRelease[input] = 1;
    if (LastInput == input)
        LastInput = NO_INPUT;
    SetEventsOfInput(input, 0);
}

// This is a simulated press: for a key not physically held, the next PollKeyboard turns it off
// again, and the next UpdateControls rebuilds the events.
void ControllerInterface::PressInput(int16_t input)
{
    if (input == NO_INPUT)
        return;
    CheckInput(input);
    if (input < 0 || input >= MAX_INPUT_NUM)
        return;
    InputState[input] = 1;
    WaitRelease[input] = 0;
    LastInput = input;
    SetEventsOfInput(input, 1);
}

int ControllerInterface::GetKeyAscii()
{
    // Only keyboard inputs give a character, and only codes 32 to 255; everything else gives -1.
    if (LastInput <= NO_INPUT || LastInput > LAST_KEY_INPUT)
        return -1;
    const int c = Input->KeyCharacter(LastInput);
    if (c < 32 || c > 255)
        return -1;
    return c;
}

uint8_t ControllerInterface::IsEventActive(int8_t event) const
{
    CheckEvent(event);
    if (event < 0 || event >= NUM_GAMEEVENTS)
        return 0;
    return EventState[event];
}

void ControllerInterface::ReleaseEvent(int8_t event)
{
    CheckEvent(event);
    // An inactive event changes nothing. Otherwise its bound input must also be let go before the
    // event comes on again.
    if (event < 0 || event >= NUM_GAMEEVENTS || !EventState[event])
        return;
    EventState[event] = 0;
    const int16_t b = Config[ActiveConfig].Binding[event];
    if (b > NO_INPUT && b < MAX_INPUT_NUM) {
        InputState[b] = 0;
        WaitRelease[b] = 1;
    }
}

uint8_t ControllerInterface::IsEventWaitingForRelease(int8_t event) const
{
    CheckEvent(event);
    if (event < 0 || event >= NUM_GAMEEVENTS)
        return 0;
    const int16_t b = Config[ActiveConfig].Binding[event];
    return (b >= 0 && b < MAX_INPUT_NUM) ? WaitRelease[b] : 0;
}

int8_t ControllerInterface::GetEventValue(int8_t event) const
{
    CheckEvent(event);
    if (event < 0 || event >= NUM_GAMEEVENTS)
        return 0;
    const int16_t b = Config[ActiveConfig].Binding[event];
    // Axis inputs come in pairs from FIRST_AXIS_INPUT: an even offset reads its axis's negative
    // side, an odd one the positive side. Offset 3 reads Axis[1]: 60 gives 60, while -40 falls
    // through to the digital value.
    if (b >= FIRST_AXIS_INPUT && b < MAX_INPUT_NUM) {
        const int8_t a = Axis[(b - FIRST_AXIS_INPUT) / 2];
        const bool positive = (b - FIRST_AXIS_INPUT) % 2 == 1;
        if (!positive && a < 0)
            return static_cast<int8_t>(-a);
        if (positive && a > 0)
            return a;
    }
    if (!EventState[event])
        return 0;
    // Active events 1 and 2 answer the configuration's DigitalSteeringPercent; other active events
    // answer 100.
    if (event == 1 || event == 2)
        return Config[ActiveConfig].DigitalSteeringPercent;
    return 100;
}

void ControllerInterface::ConsumeLeftClick()
{
    // The consumed flag keeps PollMouse from latching the click again until the button is
    // released.
    LeftClicked = 0;
    LeftClickConsumed = 1;
}

void ControllerInterface::ConsumeRightClick()
{
    RightClicked = 0;
    RightClickConsumed = 1;
}

void ControllerInterface::ConsumeMouseWheel()
{
    Wheel = 0;
    WheelConsumed = 1;
}

void ControllerInterface::SetMousePosition(int16_t x, int16_t y)
{
    // The position must lie within the bounds; it is not clamped here.
    CONTROL_ASSERT(x >= Mouse.MinX && x <= Mouse.MaxX, "x >= Mouse.MinX && x <= Mouse.MaxX");
    CONTROL_ASSERT(y >= Mouse.MinY && y <= Mouse.MaxY, "y >= Mouse.MinY && y <= Mouse.MaxY");
    Mouse.X = x;
    Mouse.Y = y;
}

void ControllerInterface::SetMouseBounds(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy)
{
    CONTROL_ASSERT(minx < maxx, "minx < maxx");
    CONTROL_ASSERT(miny < maxy, "miny < maxy");
    Mouse.MinX = minx;
    Mouse.MinY = miny;
    Mouse.MaxX = maxx;
    Mouse.MaxY = maxy;
    // A pointer left outside the new bounds moves to their middle: bounds (0, 0, 640, 480) give
    // (320, 240).
    if (Mouse.X < minx || Mouse.X > maxx || Mouse.Y < miny || Mouse.Y > maxy) {
        Mouse.X = static_cast<int16_t>((minx + maxx) / 2);
        Mouse.Y = static_cast<int16_t>((miny + maxy) / 2);
    }
}

void ControllerInterface::SetMouseSensitivity(float percent)
{
    // A value of 1.0 leaves movement unscaled, because PollMouse multiplies each raw step by this
    // factor.
    CONTROL_ASSERT(percent >= 0.25f && percent <= 2.5f, "percent >= 0.25 && percent <= 2.5");
    MouseSensitivity = percent;
}
