// contrldx.cfg: 13 header bytes and a block of 57 bytes per configuration.
#include "controlsettingsfile.h"

#include "bytereader.h"

ControlSettingsResult ParseControlSettings(const uint8_t* bytes, size_t size, ControlSettingsFile& out)
{
    // The size is checked once, up front, so none of the reads below can pass the end of the
    // buffer.
    if (size < CONTROL_SETTINGS_SIZE)
        return ControlSettingsResult::TooShort;
    ByteReader r(bytes, size, CONTROL_SETTINGS_FILE);
    ControlSettingsFile file;
    file.ActiveConfig = r.I8();
    file.MouseSensitivity = r.F32();
    file.MinX = r.I16();
    file.MaxX = r.I16();
    file.MinY = r.I16();
    file.MaxY = r.I16();
    // A mouse rectangle that is empty or crossed, such as MinX 100 with MaxX 100, marks the file
    // damaged. Reading still goes on, so every block is read before the result is given.
    bool damaged = file.MinX >= file.MaxX || file.MinY >= file.MaxY;
    for (StoredControllerConfiguration& k : file.Config) {
        k.IsAnalogSteering = r.I32();
        k.ForceFeedbackStrength = r.I8();
        k.VibrationOn = r.I32();
        k.DigitalSteeringPercent = r.I8();
        k.DigitalSteeringFactor = r.F32();
        k.DeadZone = r.I8();
        k.Linearity = r.F32();
        for (int16_t& b : k.Binding) {
            b = r.I16();
            if (b < NO_INPUT || b >= MAX_INPUT_NUM)
                b = NO_INPUT;  // a code outside the table binds nothing
        }
        if (k.DeadZone < 0 || k.DeadZone > MAX_DEAD_ZONE_PERCENT)
            damaged = true;
    }
    // out is written only on Ok, so a short or damaged file leaves the caller's settings
    // unchanged.
    if (damaged)
        return ControlSettingsResult::Damaged;
    out = file;
    return ControlSettingsResult::Ok;
}
