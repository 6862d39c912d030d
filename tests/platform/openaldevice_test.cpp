// A process forked from the program that ends with exit leaves the program's
// output device alone. The device here is OpenAL Soft's wave writer: like a
// sound server's connection, its file is shared with every forked process, and
// a close there would write into it under the program's hands.
#include "audiooutput.h"
#include "forkedsound.h"
#include "scratchdir.h"

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr size_t WAVE_HEADER_BYTES = 44;

// Waits until the sound library's own thread next writes the recording, and
// until the recording is longer than `bytes`: told by the file system, not by
// a time.
void WaitForTheRecording(const std::string& file, size_t bytes)
{
    const int watch = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, file.c_str(), IN_MODIFY), 0);
    char events[4096];
    do
        ASSERT_GT(read(watch, events, sizeof events), 0);
    while (std::filesystem::file_size(file) <= bytes);
    close(watch);
}

uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

// The output opened ahead and not yet taken over is closed at exit, but only
// by the program: the recording goes on, and the program's close leaves it
// whole, its header in place and the sizes in it the file's. A close in the
// forked process would move the file's shared position back into the header,
// where the program's next write would land.
TEST(OpenALDeviceInAForkedProcess, ExitLeavesAPreparedDeviceAlone)
{
    ScratchDir dir;
    // Read when the sound library first opens a device: nothing here did yet.
    dir.Write("alsoft.conf", "[wave]\nfile = " + dir / "output.wav" + "\n");
    setenv("ALSOFT_CONF", (dir / "alsoft.conf").c_str(), 1);
    PrepareAudioOutput();
    WaitForPreparedAudioOutput();
    ASSERT_EQ(CurrentAudioOutput(), AudioOutput::Device);
    WaitForTheRecording(dir / "output.wav", WAVE_HEADER_BYTES);
    std::string found;
    EXPECT_EQ(ExitStatusOfAForkedChild(found), FORKED_EXIT_STATUS) << found;
    WaitForTheRecording(dir / "output.wav", 0);  // the program goes on recording
    const std::unique_ptr<SoundDevice> device = CreateOpenALSoundDevice();
    ASSERT_EQ(device->Start(), 0);
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::Device);
    device->Stop();
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::None);

    const std::string wave = dir.Read("output.wav");
    ASSERT_GT(wave.size(), WAVE_HEADER_BYTES);
    EXPECT_EQ(wave.substr(0, 4), "RIFF");
    EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(LittleEndian32(wave, 4), wave.size() - 8);
}
