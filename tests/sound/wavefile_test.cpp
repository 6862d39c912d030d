// WAV files through the bounded reader: good, cut and hostile files.
#include "soundfixture.h"

#include "wavefile.h"

#include <sys/stat.h>

#include <filesystem>

TEST(WaveFile, HeadersAreCheckedInTheirOrder)
{
    std::vector<uint8_t> notRiff = WaveBytes(1, 22050, 2, 4);
    // Breaks the RIFF tag in the first byte.
    notRiff[0] = 'X';
    std::vector<uint8_t> cut = WaveBytes(1, 22050, 2, 4);
    // Dropping 3 bytes cuts the last sample, leaving fewer bytes than the data chunk declares.
    cut.resize(cut.size() - 3);
    std::vector<uint8_t> hugeFmt = WaveBytes(1, 22050, 2, 4);
    // Bytes 16 to 19 follow RIFF, its size and WAVEfmt (4 + 4 + 8) and hold the fmt length, here
    // 0xFFFFFFFF.
    hugeFmt[16] = hugeFmt[17] = hugeFmt[18] = hugeFmt[19] = 0xFF;
    // Flags and the sample count are checked only for cases expected to parse.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        WaveResult result;
        uint8_t highRate, stereo;
        size_t values;
    } cases[] = {
        {"mono 22050", WaveBytes(1, 22050, 2, 10), WaveResult::Ok, 0, 0, 10},
        {"stereo 44100", WaveBytes(2, 44100, 4, 8), WaveResult::Ok, 1, 1, 8},
        {"longer fmt chunk", WaveBytes(1, 44100, 2, 3, 18), WaveResult::Ok, 1, 0, 3},
        {"odd data length", WaveBytes(1, 22050, 2, 2, 16, "data", 5), WaveResult::Ok, 0, 0, 2},
        {"no RIFF", notRiff, WaveResult::NotPcm, 0, 0, 0},
        {"only a header", std::vector<uint8_t>{'R', 'I', 'F', 'F'}, WaveResult::NotPcm, 0, 0, 0},
        {"LIST chunk before data", WaveBytes(1, 22050, 2, 4, 16, "LIST"), WaveResult::DataNotNext, 0, 0, 0},
        {"fmt length beyond the file", hugeFmt, WaveResult::DataNotNext, 0, 0, 0},
        {"fmt too short for its fields", WaveBytes(1, 22050, 2, 4, 4), WaveResult::DataNotNext, 0, 0, 0},
        {"11025 Hz", WaveBytes(1, 11025, 2, 4), WaveResult::WrongRate, 0, 0, 0},
        {"32-bit mono", WaveBytes(1, 22050, 4, 4), WaveResult::WrongSampleSize, 0, 0, 0},
        {"8-bit mono", WaveBytes(1, 22050, 1, 4), WaveResult::WrongSampleSize, 0, 0, 0},
        {"samples cut off", cut, WaveResult::Truncated, 0, 0, 0},
        {"data length beyond the file", WaveBytes(1, 22050, 2, 4, 16, "data", 0x7FFFFFF0), WaveResult::Truncated, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        WaveData wave;
        EXPECT_EQ(ParseWaveFile(c.bytes.data(), c.bytes.size(), wave), c.result) << c.what;
        if (c.result != WaveResult::Ok)
            continue;
        EXPECT_EQ(wave.HighRate, c.highRate) << c.what;
        EXPECT_EQ(wave.Stereo, c.stereo) << c.what;
        // ASSERT ends the test on a wrong count, before Samples[1] could be read past its end.
        ASSERT_EQ(wave.Samples.size(), c.values) << c.what;
        // WaveBytes writes value i as i * 100, so the second sample must read 100.
        if (c.values > 1) {
            EXPECT_EQ(wave.Samples[1], 100) << c.what;
        }
    }
}

class WaveLoading : public SoundTest {};

// Each refused file ends the program with its own message; 'LIST' in place of 'data' reports the
// fmt length of 16.
TEST_F(WaveLoading, RefusedFilesEndTheProgramWithTheirMessage)
{
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* message;
    } cases[] = {
        {"list.wav", WaveBytes(1, 22050, 2, 4, 16, "LIST"), "No PCM wave file! Headersize: 16"},
        {"rate.wav", WaveBytes(1, 8000, 2, 4), "Sound files must be 22050 or 44100 kHz!"},
        {"bits.wav", WaveBytes(1, 22050, 4, 4), "Sound file has wrong sample size! Must be 16 bit!"},
        {"cut.wav", WaveBytes(1, 22050, 2, 4, 16, "data", 100), "The sound file ends inside its sample data!"},
    };
    // One engine serves every case: each EXPECT_DEATH runs its call in a child process, leaving
    // this one untouched.
    SoundEngine& sound = Start();
    for (const Case& c : cases) {
        // Written under Sounds/ but referenced by the bare name, as the engine looks in that
        // folder.
        game.Write(std::string("Sounds/") + c.file, c.bytes);
        EXPECT_DEATH(sound.ReferenceSound(c.file), c.message) << c.file;
    }
    // A pipe or a folder under a sound's name is no sound file either.
    ASSERT_EQ(mkfifo((game.Root() + "/Sounds/pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_directories(game.Root() + "/Sounds/folder.wav");
    // A missing name, a FIFO and a folder all end with the same not-found message.
    for (const char* missing : {"nothere.wav", "pipe.wav", "folder.wav"})
        EXPECT_DEATH(sound.ReferenceSound(missing), "The sound file could not be found!") << missing;
}
