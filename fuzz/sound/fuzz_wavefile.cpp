// WAV files and sounddx.cfg are outside input: both readers must refuse
// anything malformed without reading past the bytes.
#include "soundsettings.h"
#include "wavefile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveData wave;
    ParseWaveFile(data, size, wave);
    SoundSettingsFile settings;
    ParseSoundSettings(data, size, settings);
    return 0;
}
