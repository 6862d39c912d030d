// The sound engine: construction and shutdown of the device and the music
// player, the per-frame update, the switches, the volumes and the listener.

#include "soundengine.h"

#include "audiooutput.h"

#include "logfile.h"
#include "musicplayer.h"
#include "soundassert.h"

#include <cmath>

SoundEngine* BKSound = nullptr;
unsigned char SoundInitialised = 0;

namespace {

void ShutdownSoundForReport()
{
    // Skipped once the destructor has cleared SoundInitialised, so the engine is not deleted a
    // second time while it shuts down.
    if (!SoundInitialised)
        return;
    delete BKSound;
    BKSound = nullptr;
}

SoundVector ToSoundVector(const BK3DVECTOR& v) { return SoundVector{v.x, v.y, v.z}; }

}  // namespace

int VolumeToAttenuation(int volume)
{
    if (volume <= 0)
        return SOUND_ATTENUATION_SILENT;  // below 0 (other than the callers' -1 for the default): silent
    // Worked: 100 gives 1 * 10000 - 10000 = 0. For 50, 0.5^0.06 ≈ 0.9593 gives about -407, and 1
    // gives about -2414. Above 100 the result turns positive, and the cast truncates toward zero.
    return static_cast<int>(std::pow(volume / 100.0, 0.06) * 10000.0 - 10000.0);
}

SoundEngine::SoundEngine(WindowHandle window, std::unique_ptr<SoundDevice> device,
                         std::unique_ptr<AudioStreamPlayer> streams)
{
    WriteLog("Initialise sound engine...\n");
    SOUND_ASSERT(window != nullptr, "hwnd != NULL");
    hwnd = window;
    BKDirectSound = std::move(device);
    Streams = std::move(streams);
    // The device starts before the music player, and the settings load last. SoundInitialised and
    // the hook are set only after all three have run.
    StartDirectSound();
    StartMusicPlayer();
    LoadSoundSettings();
    SoundInitialised = 1;
    ShutdownSoundHook = ShutdownSoundForReport;
    WriteLog("Sound engine initialised\n\n");
}

SoundEngine::~SoundEngine()
{
    WriteLog("\nShut down sound engine...\n");
    // The flag and the hook are cleared first. The music player is then stopped before the device,
    // which StopDirectSound checks through BKMusicPlayer being null.
    SoundInitialised = 0;
    ShutdownSoundHook = nullptr;
    StopMusicPlayer();
    StopDirectSound();
    ClearSoundTable();
    WriteLog("Sound engine shut down\n\n");
}

void SoundEngine::StartDirectSound()
{
    WriteLog("Starting DirectSound...\n");
    BKMusicPlayer = nullptr;
    // An engine built without a device falls back to an OpenAL one.
    if (!BKDirectSound)
        BKDirectSound = CreateOpenALSoundDevice();
    switch (BKDirectSound->Start()) {
    // Result 0 is success, even when no output device could be opened and sound plays silently.
    // Every other result is a fatal report and leaves both flags below false.
    case 0:
        if (CurrentAudioOutput() == AudioOutput::Silent)
            WriteLog("No sound output device could be opened: sound and music play silently.\n");
        break;
    case 1:
        SOUND_ERROR("Error in sound interface!\nDirectSound could not be started.\n(Close other applications that "
                    "use sound or restart.)");
        return;
    case 2:
        SOUND_ERROR("Error in sound interface!\nThe cooperation level couldn't be set.\nGuarantee that the "
                    "application window is in foreground.");
        return;
    case 3:
        SOUND_ERROR("Error in sound interface!\nThe primary sound buffer couldn't be created.\n(Close other sound "
                    "apps)");
        return;
    case 4:
        SOUND_ERROR("Error in sound interface!\nThe requested primary sound buffer format couldn't be set!");
        return;
    default: SOUND_ERROR("Error in sound interface!\nQueryInterface() for 3d listener failed!"); return;
    }
    PrimaryBuffer = true;
    BKDSoundListener = true;
}

void SoundEngine::StopDirectSound()
{
    WriteLog("Shut down DirectSound...\n");
    SOUND_ASSERT(BKMusicPlayer == nullptr, "BKMusicPlayer == NULL");
    // Used slots are freed first, and then every slot's buffer is dropped, used or not.
    for (int i = 0; i < MAX_SLOTS; ++i)
        if (SoundSlot[i].IsUsed)
            FreeSlot(i);
    for (SOUNDSLOT& slot : SoundSlot)
        slot.Buffer.reset();
    BKDSoundListener = false;
    PrimaryBuffer = false;
    if (BKDirectSound) {
        BKDirectSound->Stop();
        BKDirectSound.reset();
    }
}

void SoundEngine::StartMusicPlayer()
{
    WriteLog("Starting ogg music player...");
    if (!Streams)
        Streams = CreateOpenALStreamPlayer();
    // The player keeps only a raw pointer to Streams, so StopMusicPlayer deletes the player before
    // resetting Streams.
    BKMusicPlayer = new BASSMUSICPLAYER(Streams.get());
    WriteLog(" ok!\n");
}

void SoundEngine::StopMusicPlayer()
{
    WriteLog("Shut down ogg music player...");
    StopMusic();
    if (BKMusicPlayer)
        BKMusicPlayer->StopVoiceFile();
    delete BKMusicPlayer;
    BKMusicPlayer = nullptr;
    Streams.reset();
    WriteLog(" ok!\n");
}

void SoundEngine::UpdateSound(float dt)
{
    if (MusicOn == 1) {
        // The player is polled only every MUSIC_CHECK_INTERVAL. An empty file name after the check
        // starts the next track, whether the track ended or none was playing.
        MusicCheckTimer += dt;
        if (MusicCheckTimer > MUSIC_CHECK_INTERVAL) {
            BKMusicPlayer->CheckMusicEnd();
            if (BKMusicPlayer->CurrOpenedMusicFile.empty())
                NextMusicTrack();
            MusicCheckTimer = 0;
        }
    }
    UpdateSlots3D(dt);
    SoundClock += dt;
    if (SoundClock > SOUND_CLOCK_WRAP)
        SoundClock = 0;
    if (!BKDirectSound->CommitDeferredSettings())
        SOUND_ERROR("Error in sound interface!\nCommitDeferredSettings() failed!");
    for (int i = 0; i < MAX_SLOTS; ++i) {
        SOUNDSLOT& slot = SoundSlot[i];
        if (slot.IsUsed != 1)
            continue;
        // A slot without a buffer reads status 0 and is freed.
        const uint32_t status = slot.Buffer ? slot.Buffer->GetStatus() : 0;
        // The status is read once, before RestoreSlot, so a restored slot whose old status lacked
        // the playing bit is still freed below.
        if (status & SOUNDSTATUS_BUFFERLOST)
            RestoreSlot(i);
        if (!(status & SOUNDSTATUS_PLAYING))
            FreeSlot(i);
        // Updated is cleared for every used slot each frame, whether it was freed or not.
        slot.Updated = 0;
    }
}

void SoundEngine::SetWaveSoundOn(uint8_t state)
{
    SOUND_ASSERT(state == 0 || state == 1, "state == 0 || state == 1");
    // Setting the current state again does nothing, not even a log line.
    if (state == WaveSoundOn)
        return;
    WaveSoundOn = state;
    if (state == 0) {
        StopAllSlots();
        WriteLog("wave sound deactivated\n");
    } else {
        WriteLog("wave sound activated\n");
    }
}

void SoundEngine::SetMusicOn(uint8_t state)
{
    SOUND_ASSERT(state == 0 || state == 1, "state == 0 || state == 1");
    if (state == MusicOn)
        return;
    MusicOn = state;
    if (state == 0) {
        StopMusic();
        WriteLog("music deactivated\n");
    } else {
        WriteLog("music activated\n");
    }
}

void SoundEngine::SetGeneralVolume(int vol)
{
    SOUND_ASSERT(vol >= 0 && vol <= 100, "vol >= 0 && vol <= 100");
    GeneralVolume = vol;
    // Only the general volume reaches the device here, as an attenuation; effect and engine
    // volumes are only stored.
    BKDirectSound->SetPrimaryVolume(VolumeToAttenuation(vol));
    WriteLog("general volume set to ");
    WriteLogNumber(vol);
    WriteLog("\n");
}

void SoundEngine::SetEffectVolume(int vol)
{
    SOUND_ASSERT(vol >= 0 && vol <= 100, "vol >= 0 && vol <= 100");
    EffectVolume = vol;
    WriteLog("effect volume set to ");
    WriteLogNumber(vol);
    WriteLog("\n");
}

void SoundEngine::SetEngineVolume(int vol)
{
    SOUND_ASSERT(vol >= 0 && vol <= 100, "vol >= 0 && vol <= 100");
    EngineVolume = vol;
    WriteLog("engine volume set to ");
    WriteLogNumber(vol);
    WriteLog("\n");
}

void SoundEngine::SetVoiceVolume(int vol)
{
    SOUND_ASSERT(vol >= 0 && vol <= 100, "vol >= 0 && vol <= 100");
    VoiceVolume = vol;
    // Voice and music volumes are forwarded to the player, which keeps them for streams it opens
    // later.
    BKMusicPlayer->SetVoiceStreamVolume(vol);
    WriteLog("voice volume set to ");
    WriteLogNumber(vol);
    WriteLog("\n");
}

void SoundEngine::SetMusicVolume(int vol)
{
    MusicVolume = vol;
    BKMusicPlayer->SetMusicStreamVolume(vol);
    WriteLog("music volume set to ");
    WriteLogNumber(vol);
    WriteLog("\n");
}

void SoundEngine::SetListener(const BK3DVECTOR& position, const BK3DVECTOR& velocity, const BK3DVECTOR& front)
{
    SOUND_ASSERT(BKDSoundListener, "BKDSoundListener != NULL");
    SoundListenerParameters listener;
    listener.Position = ToSoundVector(position);
    listener.Velocity = ToSoundVector(velocity);
    listener.Front = ToSoundVector(front);
    // The listener's up direction is always +Y, and the distance, rolloff and Doppler factors are
    // fixed.
    listener.Top = SoundVector{0, 1, 0};
    listener.DistanceFactor = 1.0f;
    listener.RolloffFactor = 1.8f;
    listener.DopplerFactor = 2.0f;
    BKDirectSound->SetListener(listener);
}
