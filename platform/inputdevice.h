#pragma once
// The input devices as the controller interface reads them, in DirectInput's
// shapes: a 256-byte keyboard state indexed by DirectInput scan code (bit 7 =
// held), relative mouse motion with wheel and buttons, and game controllers
// with six axes, a point-of-view hat, buttons and force-feedback effects.
// CreateSdlInputDevice gives the real devices (SDL2); ScriptedInputDevice
// (scriptedinput.h) is the stand-in tests drive.

#include <cstdint>
#include <memory>
#include <string>

constexpr int INPUT_KEYBOARD_KEYS = 256;
constexpr int INPUT_MOUSE_BUTTONS = 4;    // left, right, middle, a fourth
constexpr int INPUT_CONTROLLER_AXES = 6;  // X, Y, Z, RZ, RX, RY
constexpr int INPUT_CONTROLLER_BUTTONS = 32;
constexpr uint32_t INPUT_POV_CENTRED = 0xFFFFFFFF;

// The subtypes of joystick-class devices.
constexpr int CONTROLLER_SUBTYPE_JOYSTICK = 2;
constexpr int CONTROLLER_SUBTYPE_GAMEPAD = 4;
constexpr int CONTROLLER_SUBTYPE_WHEEL = 6;

struct MouseDeviceState {
    int32_t X = 0, Y = 0, Wheel = 0;            // motion since the last read
    uint8_t Buttons[INPUT_MOUSE_BUTTONS] = {};  // bit 7 set while held
};

struct ControllerDeviceState {
    int32_t Axis[INPUT_CONTROLLER_AXES] = {};        // in the range the device was given
    uint32_t POV = INPUT_POV_CENTRED;                // hundredths of a degree, low 16 bits 0xFFFF when centred
    uint8_t Buttons[INPUT_CONTROLLER_BUTTONS] = {};  // bit 7 set while held
};

struct ControllerDeviceInfo {
    std::string ProductName;
    int Subtype = CONTROLLER_SUBTYPE_JOYSTICK;
};

class InputDevice {
public:
    virtual ~InputDevice() = default;

    // false when the device could not be read (lost); the caller re-acquires.
    virtual bool ReadKeyboard(uint8_t keys[INPUT_KEYBOARD_KEYS]) = 0;
    virtual bool ReadMouse(MouseDeviceState& state) = 0;
    virtual void Acquire() {}
    // The key's name on the current layout ("" when it has none).
    virtual std::string KeyName(int scanCode) = 0;
    // The character the key types with the modifiers now held, -1 for none.
    virtual int KeyCharacter(int scanCode) = 0;

    // Attached joystick-class devices, in the order the system lists them.
    virtual int NumControllers() = 0;
    virtual ControllerDeviceInfo GetControllerInfo(int index) = 0;
    virtual bool OpenController(int index) = 0;
    virtual void CloseController(int index) = 0;
    virtual bool SetControllerRange(int index, int axis, int minimum, int maximum) = 0;
    // Dead zone in ten-thousandths of the axis's half range (0 to 10000).
    virtual bool SetControllerDeadZone(int index, int axis, int deadZone) = 0;
    virtual bool ReadController(int index, ControllerDeviceState& state) = 0;
    // Whether an opened controller takes force-feedback effects (a haptic device).
    virtual bool HasForceFeedback(int index) = 0;
    // Force feedback: effect slots of an opened controller.
    virtual bool CreateEffect(int index, int effect, bool constantForce) = 0;
    // 0 on success.
    virtual int PlayEffect(int index, int effect, int magnitude, int directionX, int directionY,
                           uint32_t durationMicroseconds, uint32_t periodMicroseconds, int gain) = 0;
};

std::unique_ptr<InputDevice> CreateSdlInputDevice();

// DirectInput scan code of an SDL scan code (0 for keys without one), and back.
int ScanCodeFromSdlScancode(int sdlScancode);
int SdlScancodeFromScanCode(int scanCode);
// SDL scan code of a key name as SDL spells it ("Left Ctrl", "A", "Up"); 0 for none.
int SdlScancodeFromName(const char* name);
// The key's name and typed character (US layout unless a keyboard layout is loaded).
std::string KeyNameOfScanCode(int scanCode);
int KeyCharacterOfScanCode(int scanCode, bool shift);
