// Controller configurations: default bindings, the setters with their range
// checks, contrldx.cfg and the binding of an event to the next input.

#include "controlinterface.h"

#include <algorithm>
#include <iterator>

#include "bkfileop.h"
#include "bytereader.h"
#include "bytewriter.h"
#include "controlassert.h"
#include "controlsettingsfile.h"
#include "filesave.h"
#include "logfile.h"
#include "nativepath.h"
#include "path.h"

#include <cmath>
#include <filesystem>

const int16_t ReservedKeys[NUM_RESERVED_KEYS] = {11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 59, 60,
                                                 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 1};

namespace {

// Indexed by game event, each value an input code, with 0 leaving the event unbound.
const int16_t KEYBOARD_BINDINGS[NUM_GAMEEVENTS] = {200, 203, 205, 208, 57, 47, 19, 48,  49, 0,
                                                   46,  15,  45,  0,   0,  0,  35, 211, 209};
// Shared by all three controller configurations; values up to 221 are keyboard codes, so some
// events stay on keys.
const int16_t CONTROLLER_BINDINGS[NUM_GAMEEVENTS] = {223, 234, 235, 222, 224, 227, 230, 228, 229, 0,
                                                     225, 226, 45,  0,   0,   0,   35,  211, 209};

// Indexed by axis number, for ApplyDeadZone's failure log.
const char* const DEAD_ZONE_FAILED[NUM_CONTROLLER_AXES] = {
    "Joystick: SetProperty for X-dead zone failed!\n",  "Joystick: SetProperty for Y-dead zone failed!\n",
    "Joystick: SetProperty for Z-dead zone failed!\n",  "Joystick: SetProperty for RZ-dead zone failed!\n",
    "Joystick: SetProperty for RX-dead zone failed!\n", "Joystick: SetProperty for RY-dead zone failed!\n"};

// Only asserts; callers still range-check the event themselves.
void CheckEvent(int8_t event)
{
    CONTROL_ASSERT(event >= 0, "event >= 0");
    CONTROL_ASSERT(event < NUM_GAMEEVENTS, "event < NUM_GAMEEVENTS");
}

bool IsReservedKey(int16_t input)
{
    for (int16_t k : ReservedKeys)
        if (k == input)
            return true;
    return false;
}

}  // namespace

void ControllerInterface::SetDefaultBindings(int8_t conf)
{
    const int16_t* table = conf == CONF_KEYBOARD ? KEYBOARD_BINDINGS : CONTROLLER_BINDINGS;
    for (int e = 0; e < NUM_GAMEEVENTS; ++e)
        Config[conf].Binding[e] = table[e];
}

// The keyboard is always available, and a controller configuration only while a device is assigned
// to it; out-of-range values give 0.
int32_t ControllerInterface::IsConfigAvailable(int8_t conf) const
{
    if (conf == CONF_KEYBOARD)
        return 1;
    return conf > 0 && conf < NUM_CONFIGS && DIJoystick[conf] >= 0 ? 1 : 0;
}

void ControllerInterface::SetActiveConfig(int8_t conf)
{
    if (conf != CONF_KEYBOARD)
        CONTROL_ASSERT(conf > 0 && conf < NUM_CONFIGS && DIJoystick[conf] >= 0, "DIJoystick[conf] != NULL");
    ClearInputStates();
    ActiveConfig = conf;
}

String ControllerInterface::GetConfigName(int8_t conf) const
{
    CONTROL_ASSERT(conf >= 0 && conf < NUM_CONFIGS, "conf >= 0 && conf < 4");
    return Config[conf].Name;
}

// The flag is set before SetDeadZone because SetDeadZone asserts analog steering. Switching from
// digital to analog therefore re-applies the stored dead zone to the device, while switching to
// digital leaves the device's dead zone as it is.
void ControllerInterface::SetAnalogSteering(int32_t state)
{
    CONTROL_ASSERT(ActiveConfig != CONF_KEYBOARD, "ActiveConfig != CONF_KEYBOARD");
    CONTROL_ASSERT(DIJoystick[ActiveConfig] >= 0, "DIJoystick[ActiveConfig] != NULL");
    CONTROL_ASSERT(state == 0 || state == 1, "state == 0 || state == 1");
    ControllerConfiguration& c = Config[ActiveConfig];
    if (!c.IsAnalogSteering && state == 1) {
        c.IsAnalogSteering = 1;
        SetDeadZone(c.DeadZone);
    }
    c.IsAnalogSteering = state;
}

void ControllerInterface::SetForceFeedbackStrength(int8_t percent)
{
    CONTROL_ASSERT(percent >= 0 && percent <= 100, "percent >= 0 && percent <= 100");
    Config[ActiveConfig].ForceFeedbackStrength = percent;
}

void ControllerInterface::SetVibration(int32_t state)
{
    CONTROL_ASSERT(Config[ActiveConfig].HasVibration, "Config[ActiveConfig].HasVibration");
    CONTROL_ASSERT(state == 0 || state == 1, "state == 0 || state == 1");
    Config[ActiveConfig].VibrationOn = state;
}

void ControllerInterface::SetDigitalSteeringPercent(int8_t percent)
{
    CONTROL_ASSERT(!Config[ActiveConfig].IsAnalogSteering, "!Config[ActiveConfig].IsAnalogSteering");
    CONTROL_ASSERT(percent >= 0 && percent <= 100, "percent >= 0 && percent <= 100");
    Config[ActiveConfig].DigitalSteeringPercent = percent;
}

void ControllerInterface::SetDigitalSteeringFactor(float val)
{
    CONTROL_ASSERT(!Config[ActiveConfig].IsAnalogSteering, "!Config[ActiveConfig].IsAnalogSteering");
    CONTROL_ASSERT(val >= 0.5f && val <= 2.0f, "val >= 0.5 && val <= 2.0");
    Config[ActiveConfig].DigitalSteeringFactor = val;
}

void ControllerInterface::ApplyDeadZone(int8_t conf, int value, int axes, bool logFailures)
{
    for (int a = 0; a < axes; ++a)
        if (!Input->SetControllerDeadZone(DIJoystick[conf], a, value) && logFailures)
            WriteLog(DEAD_ZONE_FAILED[a]);
}

// The device value is the percent times 100, so 10 gives 1000 and the maximum 50 gives 5000. The
// device is set before the stored percent changes.
void ControllerInterface::SetDeadZone(int8_t percent)
{
    CONTROL_ASSERT(DIJoystick[ActiveConfig] >= 0, "DIJoystick[ActiveConfig] != NULL");
    CONTROL_ASSERT(Config[ActiveConfig].IsAnalogSteering, "Config[ActiveConfig].IsAnalogSteering");
    CONTROL_ASSERT(percent >= 0 && percent <= MAX_DEAD_ZONE_PERCENT, "percent >= 0 && percent <= 50");
    ApplyDeadZone(ActiveConfig, percent * 100, NUM_CONTROLLER_AXES, true);
    Config[ActiveConfig].DeadZone = percent;
}

void ControllerInterface::SetLinearity(float val)
{
    CONTROL_ASSERT(Config[ActiveConfig].IsAnalogSteering, "Config[ActiveConfig].IsAnalogSteering");
    CONTROL_ASSERT(val >= 0.1f && val <= 1.0f, "val >= 0.1 && val <= 1.0");
    Config[ActiveConfig].Linearity = val;
}

int16_t ControllerInterface::GetEventInput(int8_t event) const
{
    CheckEvent(event);
    if (event < 0 || event >= NUM_GAMEEVENTS)
        return NO_INPUT;
    return Config[ActiveConfig].Binding[event];
}

// Blocks, polling UpdateControls until some input goes down. During the wait the dead zone on X
// and Y is raised to 8000, so only a wide deflection counts, and afterwards it goes back to the
// configuration's value. Returns 1 when the event was bound, and 0 when no input is found or the
// input is a reserved key, leaving bindings unchanged.
uint8_t ControllerInterface::BindEventToNextInput(int8_t event)
{
    CheckEvent(event);
    const bool controller = ActiveConfig != CONF_KEYBOARD && DIJoystick[ActiveConfig] >= 0;
    if (controller)
        ApplyDeadZone(ActiveConfig, 8000, 2, true);
    ClearInputStates();
    auto anyDown = [this](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (InputState[i])
                return true;
        return false;
    };
    // The loop stops on a new LastInput, on a pushed X or Y side (234 to 237) or on a held button
    // (222 to 233).
    do {
        UpdateControls();
    } while (LastInput == NO_INPUT && !anyDown(234, 237) && !anyDown(222, 233));
    if (LastInput != NO_INPUT)
        UpdateControls();
    int16_t j = NO_INPUT;
    // The lowest-numbered input that is down wins, not LastInput: with key 30 and button 222 both
    // down, 30 is bound.
    for (int i = 1; i < MAX_INPUT_NUM && j == NO_INPUT; ++i)
        if (InputState[i])
            j = static_cast<int16_t>(i);
    if (j == NO_INPUT)
        CONTROL_ERROR("Error in ControllerInterface\nCan't remember last input!");
    uint8_t result = 0;
    if (j != NO_INPUT && !IsReservedKey(j)) {
        ControllerConfiguration& c = Config[ActiveConfig];
        // An input is bound to at most one event, so it is first taken from any other event that
        // had it.
        for (int e = 0; e < NUM_GAMEEVENTS; ++e)
            if (e != event && c.Binding[e] == j)
                c.Binding[e] = NO_INPUT;
        c.Binding[event] = j;
        ReleaseInput(j);
        result = 1;
    }
    if (controller)
        ApplyDeadZone(ActiveConfig, Config[ActiveConfig].DeadZone * 100, 2, true);
    return result;
}

// The order must match what ParseControlSettings reads. Thirteen header bytes (1 + 4 + 4 × 2),
// then per configuration 4 + 1 + 4 + 1 + 4 + 1 + 4 + 19 × 2 = 57 bytes, give 13 + 4 × 57 = 241.
// Names, device flags and effects are not stored.
std::vector<uint8_t> ControllerInterface::ControlSettingsBytes() const
{
    ByteWriter w;
    w.I8(ActiveConfig);
    w.F32(MouseSensitivity);
    w.I16(Mouse.MinX);
    w.I16(Mouse.MaxX);
    w.I16(Mouse.MinY);
    w.I16(Mouse.MaxY);
    for (const ControllerConfiguration& c : Config) {
        w.I32(c.IsAnalogSteering);
        w.I8(c.ForceFeedbackStrength);
        w.I32(c.VibrationOn);
        w.I8(c.DigitalSteeringPercent);
        w.F32(c.DigitalSteeringFactor);
        w.I8(c.DeadZone);
        w.F32(c.Linearity);
        for (int16_t b : c.Binding)
            w.I16(b);
    }
    return w.Data();
}

// A missing, unreadable, short or damaged file keeps the current settings. A sensitivity outside
// 0.25 to 2.5 keeps the current one.
void ControllerInterface::LoadControlSettings()
{
    WriteLog("Load control settings...\n");
    BKDir->ChangeDir("ROOT");
    if (!PathExists(CONTROL_SETTINGS_FILE))
        return;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!LoadFileHead(ResolvePath(CONTROL_SETTINGS_FILE), CONTROL_SETTINGS_SIZE, bytes, error))
        return;
    ControlSettingsFile file;
    const ControlSettingsResult result = ParseControlSettings(bytes.data(), bytes.size(), file);
    if (result == ControlSettingsResult::TooShort) {
        WriteLog("-> contrldx.cfg is too short. Being ignored!\n");
        return;
    }
    if (result == ControlSettingsResult::Damaged) {
        WriteLog("-> contrldx.cfg is damaged. Being ignored!\n");
        return;
    }
    if (file.MouseSensitivity >= 0.25f && file.MouseSensitivity <= 2.5f)
        MouseSensitivity = file.MouseSensitivity;
    SetMouseBounds(file.MinX, file.MinY, file.MaxX, file.MaxY);
    for (int8_t c = 0; c < NUM_CONFIGS; ++c) {
        ControllerConfiguration& k = Config[c];
        const StoredControllerConfiguration& from = file.Config[c];
        // The keyboard stays digital and the steering wheel analog.
        if (c == CONF_GAMEPAD || c == CONF_JOYSTICK)
            k.IsAnalogSteering = from.IsAnalogSteering;
        k.ForceFeedbackStrength = from.ForceFeedbackStrength;
        k.VibrationOn = from.VibrationOn;
        k.DigitalSteeringPercent = from.DigitalSteeringPercent;
        k.DigitalSteeringFactor = from.DigitalSteeringFactor;
        k.DeadZone = from.DeadZone;
        k.Linearity = from.Linearity;
        std::copy(std::begin(from.Binding), std::end(from.Binding), std::begin(k.Binding));
        // SetDeadZone works on the active configuration, so each analog configuration with a
        // device is made active briefly to push its stored dead zone to the device.
        if (DIJoystick[c] >= 0 && k.IsAnalogSteering == 1) {
            const int8_t keep = ActiveConfig;
            ActiveConfig = c;
            SetDeadZone(k.DeadZone);
            ActiveConfig = keep;
        }
    }
    // A stored configuration that is out of range or has no device now falls back to the keyboard.
    // ActiveConfig is set here directly, without ClearInputStates.
    ActiveConfig = file.ActiveConfig;
    if (ActiveConfig != CONF_KEYBOARD &&
        (ActiveConfig < 0 || ActiveConfig >= NUM_CONFIGS || DIJoystick[ActiveConfig] < 0)) {
        WriteLog("Previously used controller unplugged. Switching to keyboard configuration...\n");
        ActiveConfig = CONF_KEYBOARD;
    }
}

// An existing file first gets owner read and write added. If it is still write-protected the save
// is skipped with 0, and the permission error, if any, goes into the log. Otherwise all 241 bytes
// are written, giving 1 on success and 0 with a logged error on failure.
uint8_t ControllerInterface::SaveControlSettings()
{
    WriteLog("Save control settings...\n");
    BKDir->ChangeDir("ROOT");
    const std::string path = ResolvePath(CONTROL_SETTINGS_FILE);
    if (PathExists(path)) {
        std::error_code ec;
        const auto readWrite = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
        std::filesystem::permissions(path, readWrite, std::filesystem::perm_options::add, ec);
        if (IsFileWriteProtected(CONTROL_SETTINGS_FILE)) {
            WriteLog(std::string("-> ") + CONTROL_SETTINGS_FILE + " stays write-protected" +
                     (ec ? ": " + ec.message() : std::string()) + "\n");
            return 0;
        }
    }
    std::string error;
    if (!SaveFileWhole(path, ControlSettingsBytes(), error)) {
        WriteLog("-> " + error + "\n");
        return 0;
    }
    return 1;
}
