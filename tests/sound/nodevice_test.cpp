// Without a sound output device (OpenAL Soft's only backend here is one that
// cannot open) the sound engine starts on the silent output and says so in
// the log; sounds and music still play and end.
#include "control/gameservices.h"

#include "audiooutput.h"
#include "musicplayer.h"
#include "soundengine.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(NoSoundDevice, SoundPlaysSilentlyWithALogLine)
{
    GameServices game;
    static int window;
    BKSound = new SoundEngine(&window);
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::Silent);
    EXPECT_NE(game.Log().find("No sound output device could be opened: sound and music play silently."),
              std::string::npos);
    BKDir->ChangeDir("SOUNDS");
    EXPECT_TRUE(BKSound->GetMusicPlayer()->PlayMusicFile("music/rock/theme.ogg"));
    BKSound->ReferenceSound("fireeffects/flames2.wav");
    EXPECT_GE(BKSound->PlaySound(SLOT_2D, "fireeffects/flames2.wav", 80, 0, 0), 0);
    delete BKSound;
    BKSound = nullptr;
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::None);
}

// The output opened ahead of the sound engine is the engine's: one output,
// closed when the engine ends.
TEST(NoSoundDevice, PreparedOutputIsTakenOverByTheSoundEngine)
{
    GameServices game;
    static int window;
    PrepareAudioOutput();
    BKSound = new SoundEngine(&window);
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::Silent);
    delete BKSound;
    BKSound = nullptr;
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::None);
}

// A program that ends before its sound starts closes the prepared output
// (its silent mixing thread) and exits normally.
TEST(NoSoundDeviceDeathTest, PreparedOutputNeverUsedClosesAtExit)
{
    EXPECT_EXIT(
        {
            PrepareAudioOutput();
            std::exit(3);
        },
        testing::ExitedWithCode(3), "");
}
