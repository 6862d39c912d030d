// sounddx.cfg of any content: either refused or values the engine can take.
#include "soundsettings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SoundSettingsFile file;
    if (ParseSoundSettings(data, size, file) != SoundSettingsResult::Ok)
        return 0;
    if (file.WaveSoundOn > 1 || file.MusicOn > 1 || file.GeneralVolume > SOUND_SETTINGS_MAX_VOLUME ||
        file.VoiceVolume > SOUND_SETTINGS_MAX_VOLUME)
        std::abort();
    for (const String& folder : file.MusicFolder)
        if (folder.size() > SOUND_SETTINGS_FOLDER_MAX)
            std::abort();
    return 0;
}
