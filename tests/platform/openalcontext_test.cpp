// A process forked from the program (SDL shows its message box from one) that
// ends with exit leaves the program's sound output alone: it ends at once with
// its own status, and the program's output goes on playing. Here no output
// device opens, so the output is the silent one and its mixing thread runs,
// paced by the test's clock.
#include "audiooutput.h"
#include "forkedsound.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class OpenALContextInAForkedProcess : public testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    void TearDown() override { SetClock(nullptr); }

    PacingClock clock;
};

TEST_F(OpenALContextInAForkedProcess, ExitLeavesTheProgramsOutputAlone)
{
    const std::unique_ptr<SoundDevice> device = CreateOpenALSoundDevice();
    ASSERT_EQ(device->Start(), 0);
    ASSERT_EQ(CurrentAudioOutput(), AudioOutput::Silent);
    std::string found;
    EXPECT_EQ(ExitStatusOfAForkedChild(found), FORKED_EXIT_STATUS) << found;
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::Silent);
    ExpectASoundToPlayToItsEnd(*device, clock);
    device->Stop();
    EXPECT_EQ(CurrentAudioOutput(), AudioOutput::None);
}

// The output opened ahead and not yet taken over is closed at exit, but only
// by the program: the forked process leaves it to the program's sound.
TEST_F(OpenALContextInAForkedProcess, ExitLeavesAPreparedOutputAlone)
{
    ExpectAPreparedOutputToOutliveAForkedExit(clock);
}
