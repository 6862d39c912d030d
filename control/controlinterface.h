#pragma once
// The controller interface behind the global pointer BKControl: the program's
// one input service. It reads the keyboard, the mouse and one game controller
// through an input device (inputdevice.h), keeps the state of 246 input codes
// with a wait-for-release flag each, remembers the input that went down last,
// turns the inputs bound in the active configuration into 19 game events,
// keeps a mouse cursor inside a rectangle and owns the optional head tracker.
//
// Input codes: 1 to 221 keyboard keys by DirectInput scan code, 222 to 233
// controller buttons 1 to 12, 234 to 245 the controller axes X, Y, Z, RZ, RX,
// RY pushed to the negative or the positive side.
//
// While it runs (from the end of its constructor until its destructor)
// ControllerInitialised is 1 and the fatal reporters' hooks and the engine's
// input hook are installed.

#include "bkstring.h"
#include "inputdevice.h"
#include "windowmessages.h"

#include <cstdint>
#include <memory>
#include <vector>

struct BK3DVECTOR;
class HeadTracker;

constexpr int16_t NO_INPUT = 0;
constexpr int16_t MAX_INPUT_NUM = 246;
constexpr int16_t FIRST_BUTTON_INPUT = 222;
constexpr int16_t FIRST_AXIS_INPUT = 234;
constexpr int16_t LAST_KEY_INPUT = 221;
constexpr int8_t NUM_GAMEEVENTS = 19;
constexpr int8_t NUM_FF_EFFECTS = 4;
constexpr int NUM_CONTROLLER_BUTTONS = 12;
constexpr int NUM_CONTROLLER_AXES = 6;
constexpr int NUM_CONFIGS = 4;
constexpr int8_t MAX_DEAD_ZONE_PERCENT = 50;
constexpr int8_t CONF_KEYBOARD = 0;
constexpr int8_t CONF_STEERINGWHEEL = 1;
constexpr int8_t CONF_GAMEPAD = 2;
constexpr int8_t CONF_JOYSTICK = 3;
constexpr int NUM_RESERVED_KEYS = 23;
// The keys BindEventToNextInput never binds: digits, F1 to F12, Escape.
extern const int16_t ReservedKeys[NUM_RESERVED_KEYS];

// The settings file in the game root: 13 header bytes and 57 per configuration.
constexpr const char* CONTROL_SETTINGS_FILE = "contrldx.cfg";
constexpr size_t CONTROL_SETTINGS_SIZE = 241;
constexpr size_t CONTROL_CONFIG_BLOCK = 57;

struct FF_EFFECT {
    bool Created = false;
    int Gain = 0;
    bool ConstantForce = false;
};

struct ControllerConfiguration {
    String Name = "???";
    int32_t IsController = 0;
    int32_t IsAnalogSteering = 0;
    int32_t HasForceFeedback = 0;
    int32_t HasVibration = 0;
    int8_t ForceFeedbackStrength = 0;
    int32_t VibrationOn = 0;
    int8_t DigitalSteeringPercent = 100;
    float DigitalSteeringFactor = 1.0f;
    int8_t DeadZone = 0;
    float Linearity = 1.0f;
    int16_t Binding[NUM_GAMEEVENTS] = {};
    FF_EFFECT Effects[NUM_FF_EFFECTS];
};

struct MouseCursor {
    int16_t MinX = 0, MaxX = 640, MinY = 0, MaxY = 480;
    int16_t X = 0, Y = 0;
};

class ControllerInterface {
public:
    // window is the engine window; device null takes the SDL devices.
    ControllerInterface(void* instance, WindowHandle window, std::unique_ptr<InputDevice> device = nullptr);
    virtual ~ControllerInterface();
    ControllerInterface(const ControllerInterface&) = delete;
    ControllerInterface& operator=(const ControllerInterface&) = delete;

    void UpdateControls();
    void ClearInputStates();
    HeadTracker* GetHeadTracker() const { return HeadTrackerPtr; }

    // Inputs.
    uint8_t IsInputDown(int16_t input) const;
    uint8_t IsWaitingForRelease(int16_t input) const;
    int16_t GetLastInput() const { return LastInput; }
    void ReleaseInput(int16_t input);
    void PressInput(int16_t input);
    int GetKeyAscii();

    // Game events.
    uint8_t IsEventActive(int8_t event) const;
    void ReleaseEvent(int8_t event);
    uint8_t IsEventWaitingForRelease(int8_t event) const;
    int8_t GetEventValue(int8_t event) const;

    // Mouse.
    uint8_t LeftMouseClicked() const { return LeftClicked; }
    uint8_t RightMouseClicked() const { return RightClicked; }
    uint8_t LeftMouseDown() const { return LeftDown; }
    uint8_t RightMouseDown() const { return RightDown; }
    uint8_t MouseWheelUp() const { return Wheel > 0; }
    uint8_t MouseWheelDown() const { return Wheel < 0; }
    int16_t GetMouseX() const { return Mouse.X; }
    int16_t GetMouseY() const { return Mouse.Y; }
    void ConsumeLeftClick();
    void ConsumeRightClick();
    void ConsumeMouseWheel();
    uint8_t IsLeftClickConsumed() const { return LeftClickConsumed; }
    uint8_t IsRightClickConsumed() const { return RightClickConsumed; }
    uint8_t IsMouseWheelConsumed() const { return WheelConsumed; }
    void SetMousePosition(int16_t x, int16_t y);
    void SetMouseBounds(int16_t minx, int16_t miny, int16_t maxx, int16_t maxy);
    void SetMouseSensitivity(float percent);
    float GetMouseSensitivity() const { return MouseSensitivity; }

    // Configurations and settings (controlsettings.cpp).
    void SetDefaultBindings(int8_t conf);
    int32_t IsConfigAvailable(int8_t conf) const;
    void SetActiveConfig(int8_t conf);
    int8_t GetActiveConfig() const { return ActiveConfig; }
    String GetConfigName(int8_t conf) const;
    void SetAnalogSteering(int32_t state);
    int32_t GetAnalogSteering() const { return Config[ActiveConfig].IsAnalogSteering; }
    int32_t IsForceFeedbackOn() const { return Config[ActiveConfig].HasForceFeedback; }
    int32_t GetHasVibration() const { return Config[ActiveConfig].HasVibration; }
    void SetForceFeedbackStrength(int8_t percent);
    int8_t GetForceFeedbackStrength() const { return Config[ActiveConfig].ForceFeedbackStrength; }
    void SetVibration(int32_t state);
    uint8_t GetVibration() const { return static_cast<uint8_t>(Config[ActiveConfig].VibrationOn & 0xFF); }
    void SetDigitalSteeringPercent(int8_t percent);
    int8_t GetDigitalSteeringPercent() const { return Config[ActiveConfig].DigitalSteeringPercent; }
    void SetDigitalSteeringFactor(float val);
    float GetDigitalSteeringFactor() const { return Config[ActiveConfig].DigitalSteeringFactor; }
    void SetDeadZone(int8_t percent);
    int8_t GetDeadZone() const { return Config[ActiveConfig].DeadZone; }
    void SetLinearity(float val);
    float GetLinearity() const { return Config[ActiveConfig].Linearity; }
    int16_t GetEventInput(int8_t event) const;
    uint8_t BindEventToNextInput(int8_t event);
    void LoadControlSettings();
    uint8_t SaveControlSettings();
    // The 241 bytes SaveControlSettings writes; LoadControlSettingsBytes reads them.
    std::vector<uint8_t> ControlSettingsBytes() const;

    // Game controllers and force feedback (controllers.cpp).
    void CreateControllerDevices();
    void PollController();
    int8_t GetAxisX() const;
    int8_t GetAxisY() const;
    int8_t GetAxisZ() const;
    int8_t GetAxisRZ() const;
    int8_t GetAxisRX() const;
    int8_t GetAxisRY() const;
    float GetPOV() const;
    void CreateForceFeedbackEffects(int8_t conf);
    int PlayForceFeedbackEffect(int8_t id, float magnitude, const BK3DVECTOR* direction, uint32_t duration,
                                uint32_t period);

    // Names (controlnames.cpp).
    void ReadInputNames();
    void ReadEventNames();
    String GetInputName(int16_t input) const;
    String GetEventName(int8_t event) const;

    InputDevice& Device() { return *Input; }
    // Device index of the configuration's controller, -1 when none was found.
    int ControllerDevice(int8_t conf) const { return DIJoystick[conf]; }

private:
    void StartDirectInput();
    void CreateKeyboardDevice();
    void CreateMouseDevice();
    void StartSpecialHardware();
    void ShutDownDirectInput();
    void ShutDownSpecialHardware();
    void PollKeyboard();
    void PollMouse();
    void ApplyDeadZone(int8_t conf, int value, int axes, bool logFailures);
    void SetEventsOfInput(int16_t input, uint8_t state);
    void ControllerInputDown(int16_t input, bool held);

    void* Instance;
    WindowHandle Window;
    std::unique_ptr<InputDevice> Input;
    bool DInputObj = false;
    bool DIKeyb = false;
    bool DIMouse = false;
    int DIJoystick[NUM_CONFIGS] = {-1, -1, -1, -1};
    HeadTracker* HeadTrackerPtr = nullptr;
    int8_t ActiveConfig = CONF_KEYBOARD;
    ControllerConfiguration Config[NUM_CONFIGS];
    float MouseSensitivity = 1.0f;
    MouseCursor Mouse;
    int16_t Wheel = 0;
    uint8_t LeftDown = 0, RightDown = 0;
    uint8_t LeftClicked = 0, RightClicked = 0;
    uint8_t LeftClickConsumed = 0, RightClickConsumed = 0;
    uint8_t WheelConsumed = 0;
    int8_t Axis[NUM_CONTROLLER_AXES] = {};
    float POV = 0;
    uint8_t Button[NUM_CONTROLLER_BUTTONS] = {};
    uint8_t InputState[MAX_INPUT_NUM] = {};
    String InputName[MAX_INPUT_NUM];
    uint8_t WaitRelease[MAX_INPUT_NUM] = {};
    int16_t LastInput = NO_INPUT;
    uint8_t EventState[NUM_GAMEEVENTS] = {};
    String EventName[NUM_GAMEEVENTS];
    uint8_t KeyBuffer[INPUT_KEYBOARD_KEYS] = {};
    MouseDeviceState MouseData;
    ControllerDeviceState JoystickData;
};

extern ControllerInterface* BKControl;
// 1 from the end of the ControllerInterface constructor until its destructor.
extern unsigned char ControllerInitialised;
// The reporters' older name of the same flag.
inline unsigned char& ControlRunning = ControllerInitialised;
