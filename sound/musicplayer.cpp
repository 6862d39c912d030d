/*
 * Plays one music stream and one voice stream over an AudioStreamPlayer; each stream is opened
 * from a resolved path, started and then given its stored volume. Every play first stops the
 * stream it replaces, and a failed open or start leaves that stream empty and answers false.
 * CurrOpenedMusicFile is set only after a music stream starts and is cleared when it stops.
 * CheckMusicEnd therefore empties it once a track finishes, and the sound engine polls that to
 * choose the next track. The global MusicPlayerExists lets only one player be constructed until it
 * is destroyed.
 */
#include "musicplayer.h"

#include "fatalerror.h"
#include "logfile.h"
#include "nativepath.h"

unsigned char MusicPlayerExists = 0;

namespace {

#define PLAYER_ASSERT(expr, text) BKASSERT_TEXT(expr, text)

std::unique_ptr<AudioStream> OpenStream(AudioStreamPlayer* streams, const String& name)
{
    if (!streams)
        return nullptr;
    // Null streams give no stream, so the play methods answer false.
    return streams->CreateFileStream(ResolvePath(name));
}

}  // namespace

BASSMUSICPLAYER::BASSMUSICPLAYER(AudioStreamPlayer* streams) : Streams(streams)
{
    if (MusicPlayerExists == 1)
        ErrorMessage("You cannot have more than one bassmusic player objects.", BKSourceName(__FILE__), __LINE__);
    if (!Streams)
        ErrorMessage("Can't initialize digital music sound system\n", BKSourceName(__FILE__), __LINE__);
    // Set only after both checks, and cleared again in the destructor.
    MusicPlayerExists = 1;
}

BASSMUSICPLAYER::~BASSMUSICPLAYER()
{
    StopMusicFile();
    MusicPlayerExists = 0;
}

bool BASSMUSICPLAYER::PlayMusicFile(const String& name)
{
    StopMusicFile();
    MusicStream = OpenStream(Streams, name);
    if (!MusicStream)
        return false;
    if (!MusicStream->Play()) {
        MusicStream.reset();
        return false;
    }
    // The name is recorded only after Play succeeds, and StopMusicFile's check relies on that.
    CurrOpenedMusicFile = name;
    MusicStream->SetVolume(MusicStreamVolume);
    return true;
}

void BASSMUSICPLAYER::StopMusicFile()
{
    if (!MusicStream)
        return;
    MusicStream->Stop();
    MusicStream.reset();
    PLAYER_ASSERT(CurrOpenedMusicFile != "", "CurrOpenedMusicFile != \"\"");
    CurrOpenedMusicFile = "";
}

void BASSMUSICPLAYER::PauseMusic()
{
    if (!MusicStream)
        return;  // no stream: nothing to pause
    // A paused stream resumes and any other state pauses, so repeated calls toggle.
    if (MusicStream->IsActive() == STREAM_PAUSED)
        MusicStream->Resume();
    else
        MusicStream->Pause();
}

void BASSMUSICPLAYER::CheckMusicEnd()
{
    if (!MusicStream)
        return;
    PLAYER_ASSERT(CurrOpenedMusicFile != "", "CurrOpenedMusicFile != \"\"");
    if (MusicStream->IsActive() == STREAM_STOPPED)
        StopMusicFile();
}

void BASSMUSICPLAYER::SetMusicStreamVolume(int volume)
{
    if (MusicStream)
        MusicStream->SetVolume(volume);
    // The volume is kept even without a stream and is applied to the next stream opened.
    MusicStreamVolume = volume;
}

bool BASSMUSICPLAYER::PlayVoiceFile(const String& name)
{
    StopVoiceFile();
    VoiceStream = OpenStream(Streams, name);
    if (!VoiceStream)
        return false;
    if (!VoiceStream->Play()) {
        VoiceStream.reset();
        return false;
    }
    VoiceStream->SetVolume(VoiceStreamVolume);
    WriteLog("BASS: Playing voice file '" + name + "' at volume " + IntToString(VoiceStreamVolume) + "!\n");
    return true;
}

void BASSMUSICPLAYER::StopVoiceFile()
{
    if (!VoiceStream)
        return;
    VoiceStream->Stop();
    VoiceStream.reset();
}

void BASSMUSICPLAYER::SetVoiceStreamVolume(int volume)
{
    if (VoiceStream)
        VoiceStream->SetVolume(volume);
    VoiceStreamVolume = volume;
}

// A paused voice still counts as playing; only a stopped stream or no stream answers false.
bool BASSMUSICPLAYER::IsVoicePlaying() { return VoiceStream && VoiceStream->IsActive() != STREAM_STOPPED; }
