// Reading the user's sound settings when the sound engine starts.

#include "soundsettings.h"

#include "bytereader.h"
#include "logfile.h"
#include "musicplayer.h"
#include "nativepath.h"
#include "path.h"
#include "soundengine.h"

// Turns the bytes of sounddx.cfg into settings and applies them to the engine at start-up.
// ParseSoundSettings reads the fields in file order into a SoundSettingsFile and treats any read
// past the end as damage. LoadSoundSettings reads at most SOUND_SETTINGS_MAX_SIZE bytes from the
// game root and parses them. On success it copies the switches, volumes and three music folders
// into the engine, then checks each folder against SOUNDS/MUSIC. A missing, older or damaged file
// leaves every engine setting as it was.
SoundSettingsResult ParseSoundSettings(const uint8_t* bytes, size_t size, SoundSettingsFile& out)
{
    try {
        ByteReader r(bytes, size, SOUND_SETTINGS_FILE);
        out.Version = r.U8();
        // Any version other than 55 stops before the other fields are read, so an older layout is
        // never half-applied.
        if (out.Version != SOUND_SETTINGS_VERSION)
            return SoundSettingsResult::OlderVersion;
        out.WaveSoundOn = r.U8();
        out.GeneralVolume = r.U8();
        out.EffectVolume = r.U8();
        out.EngineVolume = r.U8();
        out.VoiceVolume = r.U8();
        out.MusicOn = r.U8();
        out.MusicVolume = r.U8();
        for (String& folder : out.MusicFolder)
            folder = r.CString(SOUND_SETTINGS_FOLDER_MAX);
    } catch (const FormatError&) {
        return SoundSettingsResult::Damaged;
    }
    // Switches are 0 or 1; the volumes the engine sets at once go up to 100.
    if (out.WaveSoundOn > 1 || out.MusicOn > 1 || out.GeneralVolume > SOUND_SETTINGS_MAX_VOLUME ||
        out.VoiceVolume > SOUND_SETTINGS_MAX_VOLUME)
        return SoundSettingsResult::Damaged;
    return SoundSettingsResult::Ok;
}

namespace {

// A folder setting names a folder directly below SOUNDS/MUSIC: no separators, no "..".
bool IsPlainFolderName(const String& name)
{
    return !name.empty() && name.find_first_of("/\\") == String::npos && name != "." && name != "..";
}

}  // namespace

void SoundEngine::LoadSoundSettings()
{
    WriteLog("Load sound settings... ");
    BKDir->ChangeDir("ROOT");
    if (!PathExists(SOUND_SETTINGS_FILE)) {
        WriteLog("-> sounddx.cfg couldn't be found!\n");
        return;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    SoundSettingsFile file;
    SoundSettingsResult result = SoundSettingsResult::Damaged;
    // A file that cannot be read keeps the Damaged preset and is logged as damaged.
    if (LoadFileHead(ResolvePath(SOUND_SETTINGS_FILE), SOUND_SETTINGS_MAX_SIZE, bytes, error))
        result = ParseSoundSettings(bytes.data(), bytes.size(), file);
    if (result == SoundSettingsResult::OlderVersion) {
        WriteLog("-> sounddx.cfg is an older version. Being ignored!\n");
        return;
    }
    if (result == SoundSettingsResult::Damaged) {
        WriteLog("-> sounddx.cfg is damaged. Being ignored!\n");
        return;
    }
    WaveSoundOn = file.WaveSoundOn;
    SetWaveSoundOn(file.WaveSoundOn);
    GeneralVolume = file.GeneralVolume;
    SetGeneralVolume(file.GeneralVolume);
    EffectVolume = file.EffectVolume;
    EngineVolume = file.EngineVolume;
    SetVoiceVolume(file.VoiceVolume);
    MusicOn = file.MusicOn;
    SetMusicOn(file.MusicOn);
    MusicVolume = file.MusicVolume;
    SetMusicVolume(file.MusicVolume);
    for (int i = 0; i < SOUND_SETTINGS_FOLDERS; ++i)
        MusicFolder[i] = file.MusicFolder[i];
    // The folder checks below run with SOUNDS/MUSIC as the current folder, so PathExists sees
    // names relative to it.
    BKDir->ChangeDir("SOUNDS/MUSIC");
    for (int i = 0; i < SOUND_SETTINGS_FOLDERS; ++i) {
        String& folder = MusicFolder[i];
        if (folder == "ALL" || folder == "NONE")
            continue;
        // A folder that is not a plain name, or does not exist, falls back by environment: 0 and 1
        // to ALL, 2 to NONE.
        if (!IsPlainFolderName(folder) || !PathExists(folder))
            folder = i < 2 ? "ALL" : "NONE";
    }
    WriteLog("ok\n");
}
