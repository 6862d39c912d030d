#pragma once
// The sound engine behind the global pointer BKSound. It opens the sound
// device (sounddevice.h) with its 3D listener, holds the user's switches and
// volumes, owns the table of up to 256 loaded sounds, the 64 play slots that
// play them, the music environments and voice tracks and the one music player,
// and reads sounddx.cfg when it starts.
//
// Volumes are integers from 0 to 100; a volume v reaches the device as the
// attenuation trunc((v / 100)^0.06 * 10000 - 10000) in hundredths of a decibel.
// Sound names are lower-case paths below the folder key SOUNDS.
//
// While it runs (from the end of its constructor until its destructor)
// SoundInitialised is 1 and the fatal reporters' hook is installed.

#include "audiostream.h"
#include "bkstring.h"
#include "sounddevice.h"
#include "vector.h"
#include "windowmessages.h"

#include <cstdint>
#include <memory>
#include <vector>

class BKMUSICPLAYER;

constexpr int MAX_SOUNDS = 256;
constexpr int MAX_SLOTS = 64;
constexpr int NUM_DISTANCE_CLASSES = 3;
constexpr int NUM_MUSIC_ENVIRONMENTS = 4;
constexpr int8_t MUSIC_INGAME = 0;
constexpr int8_t MUSIC_CAREER = 3;
constexpr float SOUND_CLOCK_WRAP = 10000.0f;
constexpr float MUSIC_CHECK_INTERVAL = 5.0f;
constexpr float NEVER_PLAYED = 1000.0f;
constexpr int SOUND_NAME_BUCKETS = 257;
constexpr int SOUND_NAMES_PER_BUCKET = 10;

// Slot types as callers pass them, and as slots store them.
constexpr int8_t SLOT_2D = 0;
constexpr int8_t SLOT_2D_FREQUENCY_VOLUME = 2;
constexpr int8_t SLOT_3D = 3;
constexpr int8_t SLOT_3D_FREQUENCY = 4;
constexpr int8_t SLOT_3D_FREQUENCY_VOLUME = 5;
constexpr int KEEP_FREQUENCY = 0;
constexpr int KEEP_VOLUME = -1;

enum SOUNDTYPE : int8_t {
    SOUNDTYPE_EFFECT = 0,
    SOUNDTYPE_ENGINE = 1,
    SOUNDTYPE_VOICE = 2,
    SOUNDTYPE_EFFECT2 = 3,
};

struct SOUNDSAMPLE {
    String SoundFile;
    int RefCounter = 0;
    uint8_t HighRate = 0;
    uint8_t Stereo = 0;
    int NumValues = 0;
    std::vector<int16_t> SampleData;
    float LastPlayed = NEVER_PLAYED;
};

struct SOUNDSLOT {
    int8_t SlotType = 0;
    int8_t SoundType = 0;
    uint8_t IsUsed = 0;
    uint8_t Updated = 0;
    int Handle = -1;
    int16_t SoundId = 0;
    std::unique_ptr<SoundBuffer> Buffer;
    bool Buffer3D = false;  // the buffer's 3D interface was taken
    int8_t DistanceClass = 0;
    BK3DVECTOR Position{0, 0, 0};
    BK3DVECTOR Velocity{0, 0, 0};
    int Frequency = 0;
    int Volume = 0;
    uint8_t Loop = 0;
    std::vector<int16_t> Samples;  // the slot's own copy of the sound
};

class SoundEngine {
public:
    // device and streams null take OpenAL Soft.
    explicit SoundEngine(WindowHandle hwnd, std::unique_ptr<SoundDevice> device = nullptr,
                         std::unique_ptr<AudioStreamPlayer> streams = nullptr);
    virtual ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    void UpdateSound(float dt);
    void SetWaveSoundOn(uint8_t state);
    uint8_t IsWaveSoundOn() const { return WaveSoundOn; }
    void SetMusicOn(uint8_t state);
    uint8_t IsMusicOn() const { return MusicOn; }
    void SetGeneralVolume(int vol);
    int GetGeneralVolume() const { return GeneralVolume; }
    void SetEffectVolume(int vol);
    int GetEffectVolume() const { return EffectVolume; }
    void SetEngineVolume(int vol);
    int GetEngineVolume() const { return EngineVolume; }
    void SetVoiceVolume(int vol);
    int GetVoiceVolume() const { return VoiceVolume; }
    void SetMusicVolume(int vol);
    int GetMusicVolume() const { return MusicVolume; }
    void SetListener(const BK3DVECTOR& position, const BK3DVECTOR& velocity, const BK3DVECTOR& front);
    float GetSoundClock() const { return SoundClock; }

    // Sound table and WAV files (soundtable.cpp).
    void ReferenceSound(const String& name);
    void DereferenceSound(const String& name);
    float GetSoundLength(const char* name);
    float GetTimeSinceLastPlayed(const char* name);
    bool IsSoundLoaded(const String& name) const;
    int FindSound(const String& name) const;
    void SetSoundFolder(const String& key) { SoundDirectory = key; }
    String GetSoundFolder() const { return SoundDirectory; }
    const SOUNDSAMPLE* GetSound(int id) const { return id >= 0 && id < MAX_SOUNDS ? Sound[id].get() : nullptr; }

    // Play slots and handles (soundslots.cpp).
    int PlaySound(int8_t slottype, const char* name, int volume, int8_t loop, int8_t soundtype);
    int PlaySoundFreqVol(int8_t slottype, const char* name, int frequency, int volume, int8_t loop, int8_t soundtype);
    int PlaySound3D(int8_t slottype, const char* name, int8_t distanceclass, const BK3DVECTOR* pos,
                    const BK3DVECTOR* vel, int frequency, int volume, int8_t loop, int8_t soundtype);
    void SetSoundFrequencyVolume(int handle, int frequency, int volume);
    void SetSound3DParameters(int handle, const BK3DVECTOR* pos, const BK3DVECTOR* vel, int frequency, int volume);
    int IsSoundHandlePlaying(int handle) const;
    void StopSoundHandle(int handle);
    void StopAllSlots();
    int ScaleVolume(int volume, int8_t type) const;
    const SOUNDSLOT& GetSlot(int slot) const { return SoundSlot[slot]; }

    // Settings file (soundsettings.cpp).
    void LoadSoundSettings();

    // Music and voice tracks (musictracks.cpp).
    void SetMusicEnvironment(int8_t environment);
    int8_t GetMusicEnvironment() const { return MusicEnvironment; }
    void SetEnvironmentFolder(int8_t environment, const String& folder);
    String GetEnvironmentFolder(int8_t environment) const;
    void NextMusicTrack();
    void ChooseMusicTrack(const String& folder, const String& track);
    void StopMusic();
    void PlayVoiceTrack(const String& folder, const String& name);
    void StopVoiceTrack();
    bool IsVoiceTrackPlaying() const;
    String GetCurrentMusicTrack() const { return CurrentMusicTrack; }
    String GetCurrentVoiceTrack() const { return CurrentVoiceTrack; }
    BKMUSICPLAYER* GetMusicPlayer() const { return BKMusicPlayer; }

    SoundDevice& Device() { return *BKDirectSound; }

private:
    void StartDirectSound();
    void StopDirectSound();
    void StartMusicPlayer();
    void StopMusicPlayer();
    int LookUpSound(const char* name) const;
    // The table index of a referenced sound; a sound not referenced is a fatal error.
    int ReferencedSound(const char* name) const;
    // The frequency the sound was recorded at: 44100 Hz for a high-rate sound, else 22050 Hz.
    int NativeFrequency(int id) const;
    void LoadWaveFile(SOUNDSAMPLE& sample);
    void ClearSoundTable();
    int NewSoundHandle() const;
    int FindFreeSlot() const;
    int FindSlotOfHandle(int handle) const;
    int StartSoundInSlot(int8_t slottype, int16_t soundid, int8_t distanceclass, const BK3DVECTOR* pos,
                         const BK3DVECTOR* vel, int frequency, int volume, int8_t loop, int8_t soundtype);
    Sound3DParameters SlotParameters(const SOUNDSLOT& slot, bool threeD) const;
    void FillSlotBuffer(SOUNDSLOT& slot);
    void UpdateSlots3D(float dt);
    void RestoreSlot(int slotnum);
    void FreeSlot(int slotnum);
    bool StepAllowsChange() const;

    WindowHandle hwnd;
    float SoundClock = 0;
    String SoundDirectory = "SOUNDS";
    float MusicCheckTimer = 10.0f;
    int8_t MusicEnvironment = MUSIC_INGAME;
    String CurrentMusicTrack;
    String CurrentVoiceTrack;
    std::unique_ptr<SoundDevice> BKDirectSound;
    std::unique_ptr<AudioStreamPlayer> Streams;
    bool PrimaryBuffer = false;
    bool BKDSoundListener = false;
    BKMUSICPLAYER* BKMusicPlayer = nullptr;
    uint8_t WaveSoundOn = 1;
    int GeneralVolume = 100;
    int EffectVolume = 80;
    int EngineVolume = 60;
    int VoiceVolume = 80;
    uint8_t MusicOn = 1;
    int MusicVolume = 50;
    String MusicFolder[NUM_MUSIC_ENVIRONMENTS] = {"ALL", "ALL", "NONE", "career"};
    float MinDistance[NUM_DISTANCE_CLASSES] = {5, 10, 20};
    float MaxDistance[NUM_DISTANCE_CLASSES] = {60, 100, 300};
    std::unique_ptr<SOUNDSAMPLE> Sound[MAX_SOUNDS];
    SOUNDSLOT SoundSlot[MAX_SLOTS];
};

extern SoundEngine* BKSound;
// 1 from the end of the SoundEngine constructor until its destructor.
extern unsigned char SoundInitialised;
// The reporters' older name of the same flag.
inline unsigned char& SoundRunning = SoundInitialised;

// The attenuation of a volume 0 to 100, in hundredths of a decibel.
int VolumeToAttenuation(int volume);
