#include "forkedsound.h"

#include "childcheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int SOUND_FRAMES = 441;  // 10 ms at 44100 Hz
constexpr int WAIT_STEP_MICROSECONDS = 10000;
constexpr int WAIT_STEPS = 2000;  // a limit only: the wait ends as soon as the output answers

}  // namespace

int ExitStatusOfAForkedChild(std::string& found)
{
    std::fflush(nullptr);  // the child's exit flushes its copy of the buffers
    int status = 0;
    found = FoundInChild([]() -> std::string { std::exit(FORKED_EXIT_STATUS); }, &status);
    return status;
}

bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < WAIT_STEPS && !done(); ++i)
        usleep(WAIT_STEP_MICROSECONDS);
    return done();
}

void ExpectASoundToPlayToItsEnd(SoundDevice& device)
{
    SoundBufferFormat format;
    format.SamplesPerSecond = AUDIO_OUTPUT_RATE;
    format.Bytes = SOUND_FRAMES * sizeof(int16_t);
    const std::unique_ptr<SoundBuffer> buffer = device.CreateBuffer(format);
    ASSERT_TRUE(buffer);
    const std::vector<int16_t> samples(SOUND_FRAMES, 1000);
    ASSERT_TRUE(buffer->Fill(samples.data(), samples.size()));
    buffer->Play(false);
    EXPECT_TRUE(WaitFor([&] { return buffer->GetStatus() != SOUNDSTATUS_PLAYING; }));
}

void ExpectAPreparedOutputToOutliveAForkedExit(AudioOutput output)
{
    PrepareAudioOutput();
    ASSERT_TRUE(WaitFor([output] { return CurrentAudioOutput() == output; }));
    std::string found;
    EXPECT_EQ(ExitStatusOfAForkedChild(found), FORKED_EXIT_STATUS) << found;
    const std::unique_ptr<SoundDevice> device = CreateOpenALSoundDevice();
    ASSERT_EQ(device->Start(), 0);
    EXPECT_EQ(CurrentAudioOutput(), output);
    ExpectASoundToPlayToItsEnd(*device);
    device->Stop();
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::None);
}
