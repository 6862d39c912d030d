#pragma once
// The bytes of the controller settings file "contrldx.cfg" as they stand,
// before the controller interface takes them over: the header and the four
// configuration blocks, with every binding outside the input codes read as
// none. Reading needs no device: LoadControlSettings applies the result.

#include "controlinterface.h"

#include <cstddef>
#include <cstdint>

// One configuration block of the file.
struct StoredControllerConfiguration {
    int32_t IsAnalogSteering = 0;  // as stored; only the game pad's and the joystick's are taken
    int8_t ForceFeedbackStrength = 0;
    int32_t VibrationOn = 0;
    int8_t DigitalSteeringPercent = 0;
    float DigitalSteeringFactor = 0;
    int8_t DeadZone = 0;
    float Linearity = 0;
    int16_t Binding[NUM_GAMEEVENTS] = {};
};

struct ControlSettingsFile {
    int8_t ActiveConfig = CONF_KEYBOARD;
    float MouseSensitivity = 0;
    int16_t MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    StoredControllerConfiguration Config[NUM_CONFIGS];
};

enum class ControlSettingsResult { Ok, TooShort, Damaged };

// TooShort below CONTROL_SETTINGS_SIZE bytes; Damaged when the mouse rectangle
// is empty or crossed or a dead zone lies outside 0 to MAX_DEAD_ZONE_PERCENT.
ControlSettingsResult ParseControlSettings(const uint8_t* bytes, size_t size, ControlSettingsFile& out);
