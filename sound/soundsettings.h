#pragma once
// sounddx.cfg in the game root: version byte 55, the effects switch, the
// general, effect, engine and voice volumes, the music switch and volume, then
// the music folders of environments 0 to 2 as NUL-terminated texts.

#include "bkstring.h"

#include <cstddef>
#include <cstdint>

constexpr const char* SOUND_SETTINGS_FILE = "sounddx.cfg";
constexpr uint8_t SOUND_SETTINGS_VERSION = 55;
constexpr size_t SOUND_SETTINGS_FOLDER_MAX = 255;  // characters of one music folder name
constexpr uint8_t SOUND_SETTINGS_MAX_VOLUME = 100;
constexpr int SOUND_SETTINGS_FOLDERS = 3;
// The most the reader takes: the eight bytes and three folder texts with their
// zero bytes. What follows is not read.
constexpr size_t SOUND_SETTINGS_MAX_SIZE = 8 + SOUND_SETTINGS_FOLDERS * (SOUND_SETTINGS_FOLDER_MAX + 1);

struct SoundSettingsFile {
    uint8_t Version = 0;
    uint8_t WaveSoundOn = 1, GeneralVolume = 100, EffectVolume = 80, EngineVolume = 60, VoiceVolume = 80;
    uint8_t MusicOn = 1, MusicVolume = 50;
    String MusicFolder[SOUND_SETTINGS_FOLDERS];
};

enum class SoundSettingsResult { Ok, OlderVersion, Damaged };

// Reads the bytes; Damaged when a value or a folder text is cut off (or a
// text is longer than SOUND_SETTINGS_FOLDER_MAX), a switch is neither 0 nor 1,
// or the general or voice volume is above 100.
SoundSettingsResult ParseSoundSettings(const uint8_t* bytes, size_t size, SoundSettingsFile& out);
