// Game controllers: the scan at start, the poll of the active controller with
// the shaping of its axes, and force-feedback effects.

#include "controlinterface.h"

#include "controlassert.h"
#include "logfile.h"
#include "vector.h"

#include <cmath>
#include <cstring>

namespace {

// Indexed by configuration; entry 0 is empty because the scan loop starts at configuration 1 and
// never logs for the keyboard.
const char* const SCANNING[NUM_CONFIGS] = {"", "Scanning for steering wheel... ", "Scanning for game pad... ",
                                           "Scanning for joystick... "};
const char* const RANGE_FAILED[NUM_CONTROLLER_AXES] = {
    "Joystick: SetProperty for x-axis failed!\n",  "Joystick: SetProperty for Y-axis failed!\n",
    "Joystick: SetProperty for Z-axis failed!\n",  "Joystick: SetProperty for ZR-axis failed!\n",
    "Joystick: SetProperty for XR-axis failed!\n", "Joystick: SetProperty for YR-axis failed!\n"};
const char* const DEAD_ZONE_FAILED[NUM_CONTROLLER_AXES] = {
    "Joystick: SetProperty for X-dead zone failed!\n",  "Joystick: SetProperty for Y-dead zone failed!\n",
    "Joystick: SetProperty for Z-dead zone failed!\n",  "Joystick: SetProperty for ZR-dead zone failed!\n",
    "Joystick: SetProperty for XR-dead zone failed!\n", "Joystick: SetProperty for YR-dead zone failed!\n"};

// The range each axis is set to at open time, so a raw reading is a percentage of full deflection;
// PollController still clamps to it.
constexpr int AXIS_RANGE = 100;
// Scales every analog axis after shaping so that a near-full deflection reaches the end: raw 98
// becomes 100.94, which the clamp cuts to 100.
constexpr double AXIS_BOOST = 1.03;

// The first listed device of the scanned kind that no other configuration took.
int FindController(InputDevice& input, int kind, const int taken[NUM_CONFIGS])
{
    for (int i = 0; i < input.NumControllers(); ++i) {
        bool used = false;
        // Only configurations 1 to 3 are checked, since the keyboard entry never holds a device.
        for (int c = 1; c < NUM_CONFIGS; ++c)
            used = used || taken[c] == i;
        if (used)
            continue;
        const int subtype = input.GetControllerInfo(i).Subtype;
        if (kind == CONF_STEERINGWHEEL && subtype != CONTROLLER_SUBTYPE_WHEEL)
            continue;
        if (kind == CONF_GAMEPAD && subtype != CONTROLLER_SUBTYPE_GAMEPAD)
            continue;
        // The joystick kind takes any device that is neither a wheel nor a game pad, so the three
        // kinds never claim the same device.
        if (kind == CONF_JOYSTICK && (subtype == CONTROLLER_SUBTYPE_WHEEL || subtype == CONTROLLER_SUBTYPE_GAMEPAD))
            continue;
        return i;
    }
    return -1;
}

// Bends a clamped reading by 1 - (1 - |raw|/100)^linearity and keeps its sign. With linearity
// 0.75, raw 50 gives 1 - 0.5^0.75 ≈ 0.405, so 40.5 and -40.5 for -50. Raw 0 stays 0 and raw ±100
// stays ±100; linearity 1 leaves the reading unchanged.
float ShapeAnalog(int raw, float linearity)
{
    const double base = raw >= 0 ? 1.0 - raw * 0.01 : 1.0 - raw * -0.01;
    const double curve = 1.0 - std::pow(base, linearity);
    return static_cast<float>(raw >= 0 ? curve * 100.0 : curve * -100.0);
}

// Turns a reading into full, half-free on/off steering: at or past ±50 it gives ±percent,
// otherwise 0. With percent 70, raw 60 gives 70 and raw 49 gives 0.
float ShapeDigital(int raw, int percent)
{
    if (raw >= 50)
        return static_cast<float>(percent);
    if (raw <= -50)
        return static_cast<float>(-percent);
    return 0.0f;
}

// NaN fails the first test and, being neither above nor below zero, becomes 0; values below -100
// become -100. The cast truncates toward zero, so 41.76 becomes 41.
int8_t ToAxis(float v)
{
    if (!(v >= -100.0f))
        v = v > 0 ? 100.0f : (v < 0 ? -100.0f : 0.0f);  // NaN reads as centred
    if (v > 100.0f)
        v = 100.0f;
    return static_cast<int8_t>(v);
}

}  // namespace

// Asserts that no configuration has a controller yet, so the scan is meant to run once. It resets
// configurations 1 to 3 to the controller defaults (analog, strength 50, dead zone 10, linearity
// 0.75) whether or not a device turns up, and leaves the keyboard configuration untouched. The
// scan runs wheel, then game pad, then joystick. A device that cannot be opened leaves DIJoystick
// at -1, so IsConfigAvailable reports that configuration as unavailable.
void ControllerInterface::CreateControllerDevices()
{
    CONTROL_ASSERT(DInputObj, "DInputObj != NULL");
    CONTROL_ASSERT(DIJoystick[0] < 0, "DIJoystick[0] == NULL");
    CONTROL_ASSERT(DIJoystick[1] < 0, "DIJoystick[1] == NULL");
    CONTROL_ASSERT(DIJoystick[2] < 0, "DIJoystick[2] == NULL");
    CONTROL_ASSERT(DIJoystick[3] < 0, "DIJoystick[3] == NULL");
    std::memset(Axis, 0, sizeof Axis);
    POV = 0;
    std::memset(Button, 0, sizeof Button);
    for (int8_t j = 1; j < NUM_CONFIGS; ++j) {
        ControllerConfiguration& c = Config[j];
        c = ControllerConfiguration{};
        c.IsController = 1;
        c.IsAnalogSteering = 1;
        c.ForceFeedbackStrength = 50;
        c.DeadZone = 10;
        c.Linearity = 0.75f;
        WriteLog(SCANNING[j]);
        const int device = FindController(*Input, j, DIJoystick);
        if (device < 0) {
            WriteLog("no device found.\n");
            continue;
        }
        WriteLog("device found... ");
        if (!Input->OpenController(device)) {
            WriteLog("Joystick: QueryInterface for DirectInputDevice2 failed!\n");
            continue;
        }
        DIJoystick[j] = device;
        // The device says whether it takes effects; the configuration follows it.
        c.HasForceFeedback = Input->HasForceFeedback(device) ? 1 : 0;
        for (int a = 0; a < NUM_CONTROLLER_AXES; ++a)
            if (!Input->SetControllerRange(device, a, -AXIS_RANGE, AXIS_RANGE))
                WriteLog(RANGE_FAILED[a]);
        for (int a = 0; a < NUM_CONTROLLER_AXES; ++a)
            if (!Input->SetControllerDeadZone(device, a, c.DeadZone * 100))
                WriteLog(DEAD_ZONE_FAILED[a]);
        Input->Acquire();
        if (c.HasForceFeedback)
            CreateForceFeedbackEffects(j);
        c.Name = Input->GetControllerInfo(device).ProductName;
        WriteLog("(" + c.Name + ") device ok!\n");
    }
}

// A held input sets the state and LastInput only while its wait-for-release flag is clear; a
// released input clears both the state and the flag.
void ControllerInterface::ControllerInputDown(int16_t input, bool held)
{
    if (held) {
        if (!WaitRelease[input]) {
            InputState[input] = 1;
            LastInput = input;
        }
    } else {
        InputState[input] = 0;
        WaitRelease[input] = 0;
    }
}

// Reads the active controller, shapes its six axes into Axis, and turns buttons and axis sides
// into input codes 222 to 245. It asserts a controller configuration is active, and returns
// without change if none is.
void ControllerInterface::PollController()
{
    const int8_t Active = ActiveConfig;
    CONTROL_ASSERT(Active != CONF_KEYBOARD, "Active != CONF_KEYBOARD");
    CONTROL_ASSERT(Active > 0 && Active < NUM_CONFIGS && DIJoystick[Active] >= 0, "DIJoystick[Active] != NULL");
    if (Active <= 0 || Active >= NUM_CONFIGS || DIJoystick[Active] < 0)
        return;
    // When the read fails the device is re-acquired and Axis, Button and POV keep the values of
    // the last good poll.
    if (!Input->ReadController(DIJoystick[Active], JoystickData)) {
        Input->Acquire();
        return;
    }
    const ControllerConfiguration& c = Config[Active];
    int raw[NUM_CONTROLLER_AXES];
    for (int a = 0; a < NUM_CONTROLLER_AXES; ++a) {
        const int32_t v = JoystickData.Axis[a];
        raw[a] = v < -AXIS_RANGE ? -AXIS_RANGE : (v > AXIS_RANGE ? AXIS_RANGE : v);
    }
    float shaped[NUM_CONTROLLER_AXES];
    // Only X and Z get the linearity curve and the digital steering percent; the other four axes
    // are boosted unchanged, or thresholded at a full 100 in digital mode.
    if (c.IsAnalogSteering) {
        for (int a = 0; a < NUM_CONTROLLER_AXES; ++a)
            shaped[a] = static_cast<float>(raw[a]);
        shaped[0] = ShapeAnalog(raw[0], c.Linearity);
        shaped[2] = ShapeAnalog(raw[2], c.Linearity);
        for (float& v : shaped) {
            v = static_cast<float>(v * AXIS_BOOST);
            if (v < -100.0f)
                v = -100.0f;
            if (v > 100.0f)
                v = 100.0f;
        }
    } else {
        for (int a = 0; a < NUM_CONTROLLER_AXES; ++a)
            shaped[a] = ShapeDigital(raw[a], 100);
        shaped[0] = ShapeDigital(raw[0], c.DigitalSteeringPercent);
        shaped[2] = ShapeDigital(raw[2], c.DigitalSteeringPercent);
    }
    for (int a = 0; a < NUM_CONTROLLER_AXES; ++a)
        Axis[a] = ToAxis(shaped[a]);
    for (int i = 0; i < NUM_CONTROLLER_BUTTONS; ++i) {
        // A button counts as pressed when the high bit of its byte is set.
        Button[i] = (JoystickData.Buttons[i] & 0x80) ? 1 : 0;
        ControllerInputDown(static_cast<int16_t>(FIRST_BUTTON_INPUT + i), Button[i] != 0);
    }
    // Axis a maps to code 234 + 2a for its negative side and the next code for its positive side.
    // For Y (a = 1) those are 236 and 237. A side counts as down only beyond ±50, so 50 itself
    // releases both.
    for (int a = 0; a < NUM_CONTROLLER_AXES; ++a) {
        const int16_t negative = static_cast<int16_t>(FIRST_AXIS_INPUT + 2 * a), positive = negative + 1;
        if (Axis[a] < -50) {
            ControllerInputDown(negative, true);
            ControllerInputDown(positive, false);
        } else if (Axis[a] > 50) {
            ControllerInputDown(positive, true);
            ControllerInputDown(negative, false);
        } else {
            ControllerInputDown(negative, false);
            ControllerInputDown(positive, false);
        }
    }
    // Only the low 16 bits are used; 0xFFFF reads as 0. Any other value is scaled by 256/36000, so
    // 9000 gives 64 and 18000 gives 128.
    const uint32_t hat = JoystickData.POV & 0xFFFF;
    POV = hat == 0xFFFF ? 0.0f : static_cast<float>(hat) / 360.0f / 100.0f * 256.0f;
}

// Each of these getters returns what the last PollController stored and asserts that a controller
// configuration is active.
int8_t ControllerInterface::GetAxisX() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return Axis[0];
}
int8_t ControllerInterface::GetAxisY() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return Axis[1];
}
int8_t ControllerInterface::GetAxisZ() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return Axis[2];
}
int8_t ControllerInterface::GetAxisRZ() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return Axis[3];
}
int8_t ControllerInterface::GetAxisRX() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return Axis[4];
}
int8_t ControllerInterface::GetAxisRY() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return Axis[5];
}
float ControllerInterface::GetPOV() const
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    return POV;
}

// Effect 2 is the constant-force one. The gain is the strength times 99, so 50 gives 4950 and 100
// gives 9900. An effect whose configuration has no device, or whose creation fails, stays marked
// not created, and PlayForceFeedbackEffect then returns -1 for it.
void ControllerInterface::CreateForceFeedbackEffects(int8_t conf)
{
    CONTROL_ASSERT(Config[conf].HasForceFeedback, "Config[conf].HasForceFeedback");
    for (int id = 0; id < NUM_FF_EFFECTS; ++id) {
        FF_EFFECT& e = Config[conf].Effects[id];
        e = FF_EFFECT{};
        e.ConstantForce = id == 2;
        e.Gain = Config[conf].ForceFeedbackStrength * 99;
        e.Created = DIJoystick[conf] >= 0 && Input->CreateEffect(DIJoystick[conf], id, e.ConstantForce);
        if (!e.Created)
            WriteLog("Joystick: Creation of force feedback effect " + IntToString(id) + " failed!\n");
    }
}

// Returns -1 for a bad id, a missing device or an effect that was not created, and otherwise
// whatever the device returns. Magnitude is capped at 10000. Only the x and z of the direction are
// passed, truncated to integers, and 0 when direction is null. The gain comes from the active
// configuration's strength at play time.
int ControllerInterface::PlayForceFeedbackEffect(int8_t id, float magnitude, const BK3DVECTOR* direction,
                                                 uint32_t duration, uint32_t period)
{
    CONTROL_ASSERT(id >= 0 && id < NUM_FF_EFFECTS, "id >= 0 && id < NUM_FF_EFFECTS");
    if (id < 0 || id >= NUM_FF_EFFECTS)
        return -1;
    const ControllerConfiguration& c = Config[ActiveConfig];
    if (DIJoystick[ActiveConfig] < 0 || !c.Effects[id].Created)
        return -1;  // no effect to play
    if (magnitude > 10000.0f)
        magnitude = 10000.0f;
    const int dx = direction ? static_cast<int>(direction->x) : 0;
    const int dz = direction ? static_cast<int>(direction->z) : 0;
    return Input->PlayEffect(DIJoystick[ActiveConfig], id, static_cast<int>(magnitude), dx, dz, duration, period,
                             c.ForceFeedbackStrength * 99);
}
