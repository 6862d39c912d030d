// The music player on the feeder thread and the music and voice tracks.
#include "soundfixture.h"

#include "audiooutput.h"
#include "audiostream.h"
#include "hanglimit.h"
#include "nativepath.h"
#include "path.h"

#include <sys/stat.h>

namespace {
// Longer than every sample track (0.3 s).
constexpr int PAST_THE_END_MS = 1000;
}  // namespace

class Music : public SoundTest {};

TEST_F(Music, APlayedTrackEndsOnTheFeederThread)
{
    SoundEngine& sound = Start();
    BKMUSICPLAYER& player = *sound.GetMusicPlayer();
    BKDir->ChangeDir("SOUNDS");
    EXPECT_FALSE(player.PlayMusicFile("music/rock/missing.ogg"));
    EXPECT_EQ(player.CurrOpenedMusicFile, "");
    player.SetMusicStreamVolume(30);
    EXPECT_EQ(player.MusicStreamVolume, 30);
    // The generated WAV and Ogg files both play.
    ASSERT_TRUE(player.PlayMusicFile("fireeffects/flames2.wav"));
    ASSERT_TRUE(player.PlayMusicFile("music/rock/theme.ogg"));
    EXPECT_EQ(player.CurrOpenedMusicFile, "music/rock/theme.ogg");
    ASSERT_EQ(CurrentAudioOutput(), AudioOutput::Manual);
    player.PauseMusic();
    ASSERT_TRUE(RenderAudioOutput(AudioOutputFrames(PAST_THE_END_MS)));
    player.CheckMusicEnd();
    EXPECT_EQ(player.CurrOpenedMusicFile, "music/rock/theme.ogg");  // a paused stream is active
    player.PauseMusic();
    RenderAudioOutput(AudioOutputFrames(100));
    player.CheckMusicEnd();
    EXPECT_EQ(player.CurrOpenedMusicFile, "music/rock/theme.ogg");  // still playing after 0.1 s
    RenderAudioOutput(AudioOutputFrames(PAST_THE_END_MS));
    player.CheckMusicEnd();
    EXPECT_EQ(player.CurrOpenedMusicFile, "");
    EXPECT_FALSE(static_cast<BASSMUSICPLAYER&>(player).HasMusicStream());
    EXPECT_TRUE(player.PlayVoiceFile("voice/intro/welcome.ogg"));
    EXPECT_TRUE(player.IsVoicePlaying());
    RenderAudioOutput(AudioOutputFrames(PAST_THE_END_MS));
    EXPECT_FALSE(player.IsVoicePlaying());
    EXPECT_DEATH(BASSMUSICPLAYER second(nullptr), "You cannot have more than one bassmusic player objects.");
}

// A pipe in place of a track is no track: its open would wait for a writer.
// Run in a child that would hang there without the check; it must end by itself.
TEST_F(Music, APipeIsNoTrack)
{
    ASSERT_EQ(mkfifo((game.Root() + "/Sounds/Music/rock/pipe.ogg").c_str(), 0600), 0);
    SoundEngine& sound = Start();
    BKDir->ChangeDir("SOUNDS");
    EXPECT_EXIT(
        {
            LimitChildTime();
            std::_Exit(sound.GetMusicPlayer()->PlayMusicFile("music/rock/pipe.ogg") ? 1 : 0);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Music, TracksFollowTheEnvironments)
{
    SoundEngine& sound = Start();
    sound.UpdateSound(0.01f);  // the first update checks at once and starts a track of a random folder
    EXPECT_TRUE(sound.GetCurrentMusicTrack() == "my_best_song.ogg" || sound.GetCurrentMusicTrack() == "theme.ogg")
        << sound.GetCurrentMusicTrack();
    EXPECT_NE(game.Log().find("Loading music track '"), std::string::npos);
    sound.ChooseMusicTrack("rock", "my_best_song.ogg");
    EXPECT_EQ(BKLog->GetScreenLine(BKLog->GetNumScreenLines() - 1), "Now playing: \\8(Rock) \\7My Best Song");
    EXPECT_EQ(BKLog->GetScreenLineColor(BKLog->GetNumScreenLines() - 1), 0xFFA800);
    sound.SetMusicEnvironment(1);  // the same folder setting: the track goes on
    EXPECT_EQ(sound.GetCurrentMusicTrack(), "my_best_song.ogg");
    sound.SetMusicEnvironment(2);  // "NONE"
    EXPECT_EQ(sound.GetMusicPlayer()->CurrOpenedMusicFile, "");
    const int lines = BKLog->GetNumScreenLines();
    sound.SetMusicEnvironment(MUSIC_CAREER);
    EXPECT_EQ(sound.GetCurrentMusicTrack(), "career_theme.ogg");
    EXPECT_EQ(BKLog->GetNumScreenLines(), lines);  // the career music is not announced
    sound.SetMusicOn(0);
    EXPECT_EQ(sound.GetMusicPlayer()->CurrOpenedMusicFile, "");
    sound.ChooseMusicTrack("rock", "RANDOM");
    EXPECT_EQ(sound.GetCurrentMusicTrack(), "");
    EXPECT_DEATH(sound.SetMusicEnvironment(4), "environment >= MUSIC_INGAME && environment <= MUSIC_CAREER");
}

TEST_F(Music, OneTrackIsTheOnlyChoice)
{
    game.Write("Sounds/Music/solo/readme.txt", "not music\r\n");
    std::filesystem::copy_file(game.Root() + "/Sounds/Music/rock/theme.ogg",
                               game.Root() + "/Sounds/Music/solo/Only_One.OGG");
    SoundEngine& sound = Start();
    for (int i = 0; i < 3; ++i) {
        sound.ChooseMusicTrack("solo", "RANDOM");
        EXPECT_EQ(sound.GetCurrentMusicTrack(), "only_one.ogg");
    }
}

TEST_F(Music, VoiceTracks)
{
    SoundEngine& sound = Start();
    sound.PlayVoiceTrack("intro", "welcome");
    EXPECT_EQ(sound.GetCurrentVoiceTrack(), "sounds\\voice\\intro\\welcome.ogg");
    EXPECT_TRUE(sound.IsVoiceTrackPlaying());
    sound.StopVoiceTrack();
    EXPECT_FALSE(sound.IsVoiceTrackPlaying());
    EXPECT_DEATH(sound.PlayVoiceTrack("intro", "goodbye"),
                 "Couldn't find voice audio track 'intro\\\\goodbye' or 'goodbye.mp3/.ogg'!");
    sound.SetWaveSoundOn(0);
    sound.PlayVoiceTrack("intro", "goodbye");  // nothing happens with effects off
}
