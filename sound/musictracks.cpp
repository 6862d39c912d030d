// Music tracks chosen at random from the environments' folders under
// SOUNDS/MUSIC, and voice tracks below "sounds\voice\".

#include "soundengine.h"

#include "filename.h"
#include "locengine.h"
#include "logfile.h"
#include "musicplayer.h"
#include "nativepath.h"
#include "path.h"
#include "random.h"
#include "soundassert.h"
#include "stringop.h"

namespace {

constexpr int MUSIC_DRAWS = 3;
constexpr int NOWPLAYING_COLOR = 0xFFA800;

void CheckEnvironment(int8_t environment)
{
    SOUND_ASSERT(environment >= MUSIC_INGAME && environment <= MUSIC_CAREER,
                 "environment >= MUSIC_INGAME && environment <= MUSIC_CAREER");
}

bool IsTrackName(const String& lower)
{
    // Names shorter than three characters are compared whole, so they never match.
    const String ext = lower.size() >= 3 ? lower.substr(lower.size() - 3) : lower;
    return ext == "mp3" || ext == "ogg";
}

}  // namespace

void SoundEngine::SetMusicEnvironment(int8_t environment)
{
    CheckEnvironment(environment);
    // Switching between environments that share a folder keeps the current track. Only a different
    // folder stops it and picks a new one.
    if (environment < MUSIC_INGAME || environment > MUSIC_CAREER || environment == MusicEnvironment)
        return;
    if (MusicFolder[environment] != MusicFolder[MusicEnvironment]) {
        StopMusic();
        MusicEnvironment = environment;
        NextMusicTrack();
    } else {
        MusicEnvironment = environment;
    }
}

void SoundEngine::SetEnvironmentFolder(int8_t environment, const String& folder)
{
    CheckEnvironment(environment);
    if (environment < MUSIC_INGAME || environment > MUSIC_CAREER)
        return;
    MusicFolder[environment] = folder;
    // Changing the folder of the active environment starts a new track from it at once.
    if (environment == MusicEnvironment)
        NextMusicTrack();
}

String SoundEngine::GetEnvironmentFolder(int8_t environment) const
{
    CheckEnvironment(environment);
    if (environment < MUSIC_INGAME || environment > MUSIC_CAREER)
        return "";
    return MusicFolder[environment];
}

void SoundEngine::NextMusicTrack()
{
    // The folder name "NONE" means silence for that environment.
    if (MusicFolder[MusicEnvironment] == "NONE") {
        StopMusic();
        return;
    }
    ChooseMusicTrack(MusicFolder[MusicEnvironment], "RANDOM");
}

void SoundEngine::StopMusic()
{
    if (BKMusicPlayer)
        BKMusicPlayer->StopMusicFile();
}

void SoundEngine::ChooseMusicTrack(const String& folderName, const String& trackName)
{
    String folder = folderName, track = trackName;
    BKMusicPlayer->StopMusicFile();
    // With music switched off or an empty track name, nothing plays and CurrentMusicTrack is
    // cleared.
    if (MusicOn == 0 || track.empty()) {
        CurrentMusicTrack = "";
        return;
    }
    if (folder == "ALL") {
        BKDir->ChangeDir("SOUNDS/MUSIC");
        std::vector<String> folders;
        for (const std::string& entry : ListDirectory(".")) {
            const String lower = StringToLower(entry);
            // Subfolders are collected in lower case, skipping "career" and the dot entries, and
            // one of them is drawn at random.
            if (IsDirectory(entry) && lower != "." && lower != ".." && lower != "career")
                folders.push_back(lower);
        }
        SOUND_ASSERT(!folders.empty(), "NumFolders > 0");
        if (folders.empty()) {
            CurrentMusicTrack = "";
            return;
        }
        folder = folders[BKrand() % static_cast<int>(folders.size())];
    }
    BKDir->ChangeDir("sounds/music/" + folder);
    if (track == "RANDOM") {
        std::vector<String> tracks;
        for (const std::string& entry : ListDirectory(".")) {
            const String lower = StringToLower(entry);
            // Only files ending in "mp3" or "ogg", in any case, count as tracks, and their names
            // are kept in lower case.
            if (!IsDirectory(entry) && IsTrackName(lower))
                tracks.push_back(lower);
        }
        if (tracks.empty()) {
            CurrentMusicTrack = "";
            return;
        }
        const int count = static_cast<int>(tracks.size());
        track = tracks[BKrand() % count];
        // Up to MUSIC_DRAWS draws in all, three, try to avoid repeating the current track. With a
        // single file, or three draws that all land on it, the track repeats.
        for (int draw = 1; draw < MUSIC_DRAWS && count > 1 && track == CurrentMusicTrack; ++draw)
            track = tracks[BKrand() % count];
    }
    CurrentMusicTrack = track;
    // The career folder plays without the on-screen "now playing" line.
    if (folder != "career" && BKLog) {
        // Worked: "night_drive.ogg" loses its extension and its underscores, giving "night drive"
        // before CapitalizeWords. Names of four characters or fewer get no title.
        const String title = track.size() > 4 ? ReplaceChar(RemoveFileExtension(track), '_', ' ') : String();
        BKLog->AddScreenLine(String(BKLocalize->GetLocalizedString("gametext/sound.txt", "NOWPLAYING")) + " \\8(" +
                                 CapitalizeWords(folder) + ") \\7" + CapitalizeWords(title),
                             NOWPLAYING_COLOR);
    }
    WriteLog("Loading music track '" + track + "'...\n");
    // A failed start clears CurrentMusicTrack and leaves the player with no file open. While music
    // is on, UpdateSound then tries another track at its next check.
    if (!BKMusicPlayer->PlayMusicFile(track))
        CurrentMusicTrack = "";
}

void SoundEngine::PlayVoiceTrack(const String& folder, const String& name)
{
    // With wave sound off, the call returns before stopping anything, so a voice already playing
    // goes on.
    if (WaveSoundOn == 0)
        return;
    BKMusicPlayer->StopVoiceFile();
    const String p = "sounds\\voice\\" + folder + "\\" + name;
    BKDir->ChangeDir("ROOT");
    String found;
    // The name is tried as given, then with ".ogg", then with ".mp3". The first available one is
    // used, and later ones are not looked up.
    for (const String& candidate : {p, p + ".ogg", p + ".mp3"})
        if (found.empty() && BKLocalize->IsLocalizedFileAvailable(candidate))
            found = BKLocalize->GetLocalizedFilePath(candidate);
    if (found.empty()) {
        CurrentVoiceTrack = "";
        SOUND_ERROR("Couldn't find voice audio track '" + folder + "\\" + name + "' or '" + name + ".mp3/.ogg'!\n");
        return;
    }
    CurrentVoiceTrack = found;
    WriteLog("Starting voice track '" + found + "'...\n");
    if (!BKMusicPlayer->PlayVoiceFile(found)) {
        CurrentVoiceTrack = "";
        SOUND_ERROR("Couldn't playback track '" + folder + "\\" + found + "'!\n");
    }
}

void SoundEngine::StopVoiceTrack() { BKMusicPlayer->StopVoiceFile(); }

bool SoundEngine::IsVoiceTrackPlaying() const { return BKMusicPlayer->IsVoicePlaying(); }
