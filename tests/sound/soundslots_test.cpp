// Play slots and handles with the recording null device.
#include "soundfixture.h"

#include "audiooutput.h"
#include "gametimer.h"

#include <set>

// Each play below looks its file up among the referenced sounds. Playing a file that was never
// referenced ends the program, so these three sounds are referenced first.
class SoundSlots : public SoundTest {
protected:
    SoundEngine& StartWithSounds()
    {
        SoundEngine& sound = Start();
        sound.ReferenceSound("fireeffects/flames.wav");
        sound.ReferenceSound("explosions/explo1.wav");
        sound.ReferenceSound("interface/click_stereo.wav");
        return sound;
    }
    // Used both as a position and as a zero velocity.
    BK3DVECTOR origin{0, 0, 0};
};

// Each play makes exactly one buffer, in call order, so cases[i] matches Buffers[i]. A frequency
// of 0 keeps the file's own rate (22050 for flames, 44100 for the others), while 30000 is passed
// through as given.
TEST_F(SoundSlots, VolumesAndFrequenciesReachTheBuffers)
{
    SoundEngine& sound = StartWithSounds();
    struct Case {
        const char* what;
        int handle;
        int frequency, attenuation, channels;
        bool threeD;
    } cases[] = {
        {"2D, volume -1 at effect volume 80", sound.PlaySound(SLOT_2D, "fireeffects/flames.wav", -1, 0, 0), 22050, -534,
         1, false},
        {"3D, volume -1", sound.PlaySound3D(SLOT_3D, "explosions/explo1.wav", 1, &origin, &origin, 0, -1, 0, 0), 44100,
         -132, 1, true},
        {"engine type at 60",
         sound.PlaySoundFreqVol(SLOT_2D_FREQUENCY_VOLUME, "fireeffects/flames.wav", 30000, 50, 1, SOUNDTYPE_ENGINE),
         30000, -696, 1, false},
        {"voice type at 80", sound.PlaySound(SLOT_2D, "interface/click_stereo.wav", 100, 0, SOUNDTYPE_VOICE), 44100,
         -132, 2, false},
    };
    ASSERT_EQ(device->Buffers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        const NullSoundBufferState& b = *device->Buffers[i];
        EXPECT_GE(c.handle, 0) << c.what;
        EXPECT_EQ(b.Frequency, c.frequency) << c.what;
        EXPECT_EQ(b.Attenuation, c.attenuation) << c.what;
        EXPECT_EQ(b.Format.Channels, c.channels) << c.what;
        EXPECT_TRUE(b.Playing) << c.what;
        // Only the 3D play turns on 3D processing; 2D buffers have it disabled.
        EXPECT_EQ(b.Pending.Mode, c.threeD ? SOUND3D_MODE_NORMAL : SOUND3D_MODE_DISABLE) << c.what;
        EXPECT_FALSE(b.Samples.empty()) << c.what;
    }
    // Buffers[2] comes from PlaySoundFreqVol, whose argument 1 here makes it loop.
    EXPECT_EQ(device->Buffers[2]->Loop, true);
    EXPECT_EQ(device->Buffers[1]->Pending.MaxDistance, 100.0f);
    EXPECT_EQ(device->Buffers[1]->Pending.MinDistance, 10.0f);
    // A stereo file cannot be placed in 3D, and the attempt ends the program.
    EXPECT_DEATH(sound.PlaySound3D(SLOT_3D, "interface/click_stereo.wav", 0, &origin, &origin, 0, -1, 0, 0),
                 "Cannot play stereo samples as 3D sounds!");
    EXPECT_DEATH(sound.PlaySound(SLOT_2D, "never.wav", -1, 0, 0), "Cannot play sound!\nNot yet referenced!");
    EXPECT_DEATH(sound.PlaySoundFreqVol(SLOT_2D_FREQUENCY_VOLUME, "never.wav", 0, -1, 0, 0),
                 "Cannot play sound!\nNot yet referenced!");
    EXPECT_DEATH(sound.PlaySound3D(SLOT_3D, "never.wav", 0, &origin, &origin, 0, -1, 0, 0),
                 "Cannot play sound!\nNot yet referenced!");
    // A sound type of 7 is outside the known types and ends the program.
    EXPECT_DEATH(sound.PlaySound(SLOT_2D, "fireeffects/flames.wav", -1, 0, 7), "Unknown SOUNDTYPE!");
}

// For flames.wav with these arguments, a source 61 units away is out of range and returns -1,
// while one 60 units away plays.
TEST_F(SoundSlots, ThreeDSoundsBeyondTheirRangeDoNotStart)
{
    SoundEngine& sound = StartWithSounds();
    const BK3DVECTOR at60(60, 0, 0), at61(0, 0, 61), zero(0, 0, 0);
    EXPECT_EQ(sound.PlaySound3D(SLOT_3D, "fireeffects/flames.wav", 0, &at61, &zero, 0, -1, 0, 0), -1);
    EXPECT_GE(sound.PlaySound3D(SLOT_3D, "fireeffects/flames.wav", 0, &at60, &zero, 0, -1, 0, 0), 0);
    // The range test comes before the look-up, and with effects off nothing is looked up.
    EXPECT_EQ(sound.PlaySound3D(SLOT_3D, "never.wav", 0, &at61, &zero, 0, -1, 0, 0), -1);
    // Turning effects off releases every buffer. After that, even an unreferenced file returns -1
    // instead of ending the program.
    sound.SetWaveSoundOn(0);
    EXPECT_EQ(device->LiveBuffers(), 0);
    EXPECT_EQ(sound.PlaySound(SLOT_2D, "never.wav", -1, 0, 0), -1);
    EXPECT_NE(game.Log().find("wave sound deactivated\n"), std::string::npos);
}

// Filling all MAX_SLOTS slots gives distinct valid handles; with every slot taken, one more play
// returns -1.
TEST_F(SoundSlots, HandlesNameTheirSlotsUntilTheSoundsEnd)
{
    SoundEngine& sound = StartWithSounds();
    std::set<int> handles;
    for (int i = 0; i < MAX_SLOTS; ++i)
        handles.insert(sound.PlaySound(SLOT_2D, "fireeffects/flames.wav", -1, 0, 0));
    EXPECT_EQ(handles.size(), static_cast<size_t>(MAX_SLOTS));
    EXPECT_EQ(handles.count(-1), 0u);
    EXPECT_EQ(sound.PlaySound(SLOT_2D, "fireeffects/flames.wav", -1, 0, 0), -1);
    const int first = *handles.begin();
    // A playing handle reports itself and a stopped one reports -1. A handle of -1 is accepted
    // both when asked about and when stopped.
    EXPECT_EQ(sound.IsSoundHandlePlaying(first), first);
    sound.StopSoundHandle(first);
    EXPECT_EQ(sound.IsSoundHandlePlaying(first), -1);
    EXPECT_EQ(sound.IsSoundHandlePlaying(-1), -1);
    sound.StopSoundHandle(-1);
    // Ended one-shot sounds keep their slots until the next update.
    device->Buffers[1]->Playing = false;
    device->Buffers[2]->Lost = true;
    EXPECT_EQ(device->LiveBuffers(), MAX_SLOTS - 1);
    sound.UpdateSound(0.01f);
    EXPECT_EQ(device->LiveBuffers(), MAX_SLOTS - 2);
    EXPECT_EQ(device->Buffers[2]->Restores, 1);
    EXPECT_EQ(device->Buffers[2]->Plays, 2);
    EXPECT_GE(sound.PlaySound(SLOT_2D, "fireeffects/flames.wav", -1, 0, 0), 0);
}

// Changes are held while the timer ticks are 13 and applied at 16, a multiple of 8.
TEST_F(SoundSlots, ChangesApplyOnEveryEighthStepAndUnmovedSoundsGlide)
{
    SoundEngine& sound = StartWithSounds();
    GAMETIMER timer;
    GameTimer = &timer;
    const BK3DVECTOR velocity(10, 5, -20);
    const int h3 = sound.PlaySound3D(SLOT_3D, "fireeffects/flames.wav", 0, &origin, &velocity, 0, -1, 1, 0);
    const int h2 = sound.PlaySoundFreqVol(SLOT_2D_FREQUENCY_VOLUME, "fireeffects/flames.wav", 0, 40, 1, 0);
    NullSoundBufferState& b3 = *device->Buffers[0];
    NullSoundBufferState& b2 = *device->Buffers[1];
    const BK3DVECTOR moved(1, 2, 3);
    // At tick 13 nothing is applied yet: the slot has no update and the 2D frequency is still
    // 22050.
    timer.SetTimerTicks(13);
    sound.SetSound3DParameters(h3, &moved, &velocity, 0, 90);
    sound.SetSoundFrequencyVolume(h2, 30000, 100);
    EXPECT_EQ(sound.GetSlot(0).Updated, 0);
    EXPECT_EQ(b2.Frequency, 22050);
    // The unapplied 3D sound glides by velocity times time: (10, 5, -20) × 0.5 gives x 5 and z
    // -10, while y stays 0.
    sound.UpdateSound(0.5f);  // the 3D sound moves by its velocity in x and z
    EXPECT_FLOAT_EQ(b3.Committed.Position.x, 5.0f);
    EXPECT_FLOAT_EQ(b3.Committed.Position.y, 0.0f);
    EXPECT_FLOAT_EQ(b3.Committed.Position.z, -10.0f);
    timer.SetTimerTicks(16);
    sound.SetSound3DParameters(h3, &moved, &velocity, 0, 90);
    // At tick 16 the changes take effect. The 3D volume 90 at effect volume 80 gives 72. Frequency
    // 0 keeps 22050, and volume -1 leaves the 2D play's volume 40, which gives 40 × 80 / 100 = 32.
    sound.SetSoundFrequencyVolume(h2, 0, -1);
    sound.SetSoundFrequencyVolume(h3, 30000, 100);  // a 3D slot is left alone
    EXPECT_EQ(b3.Attenuation, VolumeToAttenuation(72));
    EXPECT_EQ(b3.Frequency, 22050);
    EXPECT_EQ(b2.Frequency, 22050);
    EXPECT_EQ(b2.Attenuation, VolumeToAttenuation(32));
    // Once a position has been applied, the sound sits exactly at (1, 2, 3) instead of gliding.
    sound.UpdateSound(0.5f);
    EXPECT_FLOAT_EQ(b3.Committed.Position.x, 1.0f);
    EXPECT_FLOAT_EQ(b3.Committed.Position.z, 3.0f);
    // The timer is a local variable, so the global must not keep pointing at it.
    GameTimer = nullptr;
}

TEST_F(SoundSlots, ListenerAndPrimaryVolume)
{
    SoundEngine& sound = Start();
    // The listener always gets rolloff 1.8 and Doppler 2.0.
    sound.SetListener(BK3DVECTOR(1, 2, 3), BK3DVECTOR(0, 0, 1), BK3DVECTOR(0, 0, 1));
    EXPECT_EQ(device->Listener.RolloffFactor, 1.8f);
    EXPECT_EQ(device->Listener.DopplerFactor, 2.0f);
    EXPECT_EQ(device->Listener.Top.y, 1.0f);
    EXPECT_EQ(device->GetListenerPosition().z, 3.0f);
    // General volume 0 maps to the primary attenuation -10000 and 100 maps to 0; anything above
    // 100 ends the program.
    sound.SetGeneralVolume(0);
    EXPECT_EQ(device->PrimaryAttenuation, -10000);
    sound.SetGeneralVolume(100);
    EXPECT_EQ(device->PrimaryAttenuation, 0);
    EXPECT_DEATH(sound.SetGeneralVolume(101), "vol >= 0 && vol <= 100");
    // When the device's commit of deferred settings fails, the next update ends the program.
    device->FailCommit = true;
    EXPECT_DEATH(sound.UpdateSound(0.01f), "CommitDeferredSettings\\(\\) failed!");
}

TEST(OpenALSlots, SoundsPlayToTheirEndOnTheRealDevice)
{
    // This is a plain TEST, so it sets the thread-safe death test style itself; the SoundTest
    // fixture does this for the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameServices game;
    static int window;
    // No device is injected here, so the engine opens OpenAL Soft. Its output advances only as far
    // as RenderAudioOutput renders it.
    BKSound = new SoundEngine(&window);  // OpenAL Soft (null output in the tests)
    SoundEngine& sound = *BKSound;
    sound.ReferenceSound("fireeffects/flames2.wav");
    const BK3DVECTOR position(3, 0, 4), velocity(0, 0, 0);
    sound.SetListener(BK3DVECTOR(0, 0, 0), velocity, BK3DVECTOR(0, 0, 1));
    const int flat = sound.PlaySound(SLOT_2D, "fireeffects/flames2.wav", 80, 0, 0);
    const int spatial = sound.PlaySound3D(SLOT_3D, "fireeffects/flames2.wav", 0, &position, &velocity, 30000, -1, 0, 0);
    ASSERT_GE(flat, 0);
    ASSERT_GE(spatial, 0);
    sound.UpdateSound(0.01f);
    EXPECT_EQ(sound.IsSoundHandlePlaying(flat), flat);
    ASSERT_EQ(CurrentAudioOutput(), AudioOutput::Manual);
    // 40 ms of the roughly 0.1 s sound leaves it playing. After another 1000 ms, both the 2D play
    // and the 3D play at 30000 Hz have ended.
    RenderAudioOutput(AudioOutputFrames(40));
    sound.UpdateSound(0.01f);
    EXPECT_EQ(sound.IsSoundHandlePlaying(flat), flat);  // 40 ms of a 0.1 s sound
    RenderAudioOutput(AudioOutputFrames(1000));
    sound.UpdateSound(0.01f);
    EXPECT_EQ(sound.IsSoundHandlePlaying(flat), -1);
    EXPECT_EQ(sound.IsSoundHandlePlaying(spatial), -1);
    delete BKSound;
    BKSound = nullptr;
}
