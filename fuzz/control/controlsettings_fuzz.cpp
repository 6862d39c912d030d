// contrldx.cfg of any content: either refused, or settings the controller
// interface can take without failing one of its checks (a mouse rectangle
// that is not empty, dead zones of 0 to 50 percent, bindings of input codes).
#include "controlsettingsfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ControlSettingsFile file;
    if (ParseControlSettings(data, size, file) != ControlSettingsResult::Ok)
        return 0;
    if (file.MinX >= file.MaxX || file.MinY >= file.MaxY)
        __builtin_trap();
    for (const StoredControllerConfiguration& c : file.Config) {
        if (c.DeadZone < 0 || c.DeadZone > MAX_DEAD_ZONE_PERCENT)
            __builtin_trap();
        for (int16_t b : c.Binding)
            if (b < NO_INPUT || b >= MAX_INPUT_NUM)
                __builtin_trap();
    }
    return 0;
}
