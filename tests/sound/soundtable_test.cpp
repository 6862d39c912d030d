// The sound table: reference counting by lower-cased name and the 256 limit.
#include "soundfixture.h"

// Names match whatever their case: the third call, all lower-case, still counts on the same
// record.
class SoundTable : public SoundTest {};

TEST_F(SoundTable, NamesShareOneRecordWithACount)
{
    SoundEngine& sound = Start();
    sound.ReferenceSound("FireEffects/Flames.WAV");
    sound.ReferenceSound("FireEffects/Flames.WAV");
    sound.ReferenceSound("fireeffects/flames.wav");
    const int id = sound.FindSound("fireeffects/flames.wav");
    // A fresh table hands out slot 0 first.
    ASSERT_EQ(id, 0);
    const SOUNDSAMPLE* s = sound.GetSound(id);
    EXPECT_EQ(s->RefCounter, 3);
    EXPECT_EQ(s->HighRate, 0);
    EXPECT_EQ(s->Stereo, 0);
    // 5512 mono values at 22050 Hz last 5512 / 22050 = 0.24998 s, within 1e-4 of 0.25.
    EXPECT_EQ(s->NumValues, 5512);
    EXPECT_NEAR(sound.GetSoundLength("fireeffects/flames.wav"), 0.25f, 1e-4f);
    // Referencing counts the record but does not load it, under either spelling of the name.
    EXPECT_FALSE(sound.IsSoundLoaded("FireEffects/Flames.WAV"));
    sound.ReferenceSound("explosions/explo1.wav");
    EXPECT_EQ(sound.FindSound("explosions/explo1.wav"), 1);
    EXPECT_EQ(sound.GetSound(1)->HighRate, 1);
    // Three dereferences match the three references and free slot 0.
    for (int i = 0; i < 3; ++i)
        sound.DereferenceSound("fireeffects/flames.wav");
    EXPECT_FALSE(sound.IsSoundLoaded("fireeffects/flames.wav"));
    sound.ReferenceSound("interface/click_stereo.wav");
    EXPECT_EQ(sound.FindSound("interface/click_stereo.wav"), 0);  // the freed id is taken again
    EXPECT_EQ(sound.GetSound(0)->Stereo, 1);
    // Never started since loading: 1000.0 on the clock; the clock wraps at 10000.
    sound.UpdateSound(2.0f);
    // Across the wrap: 2.0 - 1000.0 + 10000 gives 9002.
    EXPECT_FLOAT_EQ(sound.GetTimeSinceLastPlayed("explosions/explo1.wav"), 9002.0f);
    // Slot 0 now holds the click, so the flames name is unknown and dereferencing it ends the
    // program.
    EXPECT_DEATH(sound.DereferenceSound("fireeffects/flames.wav"),
                 "Tried to dereference a sound that has not even been referenced yet");
    EXPECT_DEATH(sound.GetSoundLength("missing.wav"), "Cannot return length of sound file!");
}

TEST_F(SoundTable, At256SoundsTheTableIsFull)
{
    const std::vector<uint8_t> tiny = WaveBytes(1, 22050, 2, 1);
    // One file more than the table holds: s0 to s256.
    for (int i = 0; i <= MAX_SOUNDS; ++i)
        game.Write("Sounds/many/s" + std::to_string(i) + ".wav", tiny);
    SoundEngine& sound = Start();
    for (int i = 0; i < MAX_SOUNDS; ++i)
        sound.ReferenceSound("many/s" + std::to_string(i) + ".wav");
    EXPECT_EQ(sound.FindSound("many/s255.wav"), 255);
    EXPECT_DEATH(sound.ReferenceSound("many/s256.wav"), "The maximum of loadable soundfiles\nis reached!");
    // Freeing s17 opens slot 17, the only free one, which the next reference takes.
    sound.DereferenceSound("many/s17.wav");
    sound.ReferenceSound("many/s256.wav");
    EXPECT_EQ(sound.FindSound("many/s256.wav"), 17);
}
