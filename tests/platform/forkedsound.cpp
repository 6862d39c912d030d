#include "forkedsound.h"

#include "childcheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int SOUND_MILLISECONDS = 10;
constexpr int SOUND_FRAMES = AudioOutputFrames(SOUND_MILLISECONDS);
// Reads of the clock after which the pacing thread has mixed what the clock
// said when the wait began: the first may have read the clock before, the
// second reads it after, and the third comes after that read's mix.
constexpr int READS_PAST_A_MIX = 3;

}  // namespace

int ExitStatusOfAForkedChild(std::string& found)
{
    std::fflush(nullptr);  // the child's exit flushes its copy of the buffers
    int status = 0;
    found = FoundInChild([]() -> std::string { std::exit(FORKED_EXIT_STATUS); }, &status);
    return status;
}

int64_t PacingClock::Counter()
{
    const int64_t now = ManualClock::Counter();
    {
        std::lock_guard<std::mutex> guard(lock_);
        ++reads_;
    }
    read_.notify_all();
    return now;
}

void PacingClock::WaitForReads(int reads)
{
    std::unique_lock<std::mutex> guard(lock_);
    const int64_t until = reads_ + reads;
    read_.wait(guard, [&] { return reads_ >= until; });
}

void ExpectASoundToPlayToItsEnd(SoundDevice& device, PacingClock& clock)
{
    SoundBufferFormat format;
    format.SamplesPerSecond = AUDIO_OUTPUT_RATE;
    format.Bytes = SOUND_FRAMES * sizeof(int16_t);
    const std::unique_ptr<SoundBuffer> buffer = device.CreateBuffer(format);
    ASSERT_TRUE(buffer);
    const std::vector<int16_t> samples(SOUND_FRAMES, 1000);
    ASSERT_TRUE(buffer->Fill(samples.data(), samples.size()));
    buffer->Play(false);
    clock.WaitForReads(READS_PAST_A_MIX);
    EXPECT_EQ(buffer->GetStatus(), SOUNDSTATUS_PLAYING);
    clock.Advance(2 * SOUND_MILLISECONDS);
    clock.WaitForReads(READS_PAST_A_MIX);
    EXPECT_NE(buffer->GetStatus(), SOUNDSTATUS_PLAYING);
}

void ExpectAPreparedOutputToOutliveAForkedExit(PacingClock& clock)
{
    PrepareAudioOutput();
    WaitForPreparedAudioOutput();
    ASSERT_EQ(CurrentAudioOutput(), AudioOutput::Silent);
    std::string found;
    EXPECT_EQ(ExitStatusOfAForkedChild(found), FORKED_EXIT_STATUS) << found;
    const std::unique_ptr<SoundDevice> device = CreateOpenALSoundDevice();
    ASSERT_EQ(device->Start(), 0);
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::Silent);
    ExpectASoundToPlayToItsEnd(*device, clock);
    device->Stop();
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::None);
}
