#pragma once
// The music player: one music stream and one voice stream with a volume each.
// BKMUSICPLAYER is the interface the sound engine plays through;
// BASSMUSICPLAYER implements it over the audio streams of the platform
// (audiostream.h). Only one player may exist in the process.

#include "audiostream.h"
#include "bkstring.h"

#include <memory>

class BKMUSICPLAYER {
public:
    virtual ~BKMUSICPLAYER() = default;
    virtual bool PlayMusicFile(const String& name) = 0;
    virtual void StopMusicFile() = 0;
    virtual void PauseMusic() = 0;
    virtual void CheckMusicEnd() = 0;
    virtual void SetMusicStreamVolume(int volume) = 0;
    virtual bool PlayVoiceFile(const String& name) = 0;
    virtual void StopVoiceFile() = 0;
    virtual void SetVoiceStreamVolume(int volume) = 0;
    virtual bool IsVoicePlaying() = 0;

    String CurrOpenedMusicFile;
    int MusicStreamVolume = 50;
    int VoiceStreamVolume = 80;
};

class BASSMUSICPLAYER : public BKMUSICPLAYER {
public:
    // streams null: the digital music system could not start (fatal).
    explicit BASSMUSICPLAYER(AudioStreamPlayer* streams);
    ~BASSMUSICPLAYER() override;

    bool PlayMusicFile(const String& name) override;
    void StopMusicFile() override;
    void PauseMusic() override;
    void CheckMusicEnd() override;
    void SetMusicStreamVolume(int volume) override;
    bool PlayVoiceFile(const String& name) override;
    void StopVoiceFile() override;
    void SetVoiceStreamVolume(int volume) override;
    bool IsVoicePlaying() override;

    bool HasMusicStream() const { return MusicStream != nullptr; }
    bool HasVoiceStream() const { return VoiceStream != nullptr; }

private:
    AudioStreamPlayer* Streams;
    std::unique_ptr<AudioStream> MusicStream;
    std::unique_ptr<AudioStream> VoiceStream;
};

extern unsigned char MusicPlayerExists;
