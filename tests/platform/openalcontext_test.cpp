// A process forked from the program (SDL shows its message box from one) that
// ends with exit leaves the program's sound output alone: it ends at once with
// its own status, and the program's output goes on playing. A program that
// exits with its output prepared mixes safely up to the output's close. Here no
// output device opens, so the output is the silent one and its mixing thread
// runs, paced by the test's clock.
#include "audiooutput.h"
#include "forkedsound.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

namespace {

// The clock of the exit test, in place to the end of the process.
PacingClock* ExitClock = nullptr;

// Runs among the exit handlers, after those of everything the output made once
// it was prepared: the pacing thread mixes once more there, a longer piece
// than before (its buffer grows).
void MixOnceMoreAtExit()
{
    ExitClock->Advance(20);
    ExitClock->WaitForReads(2);
}

}  // namespace

// A program that ends while the silent output it prepared still runs: its
// pacing thread mixes on while the exit handlers run, up to the prepared
// output's close, into memory that outlives them all.
TEST(SilentOutputDeathTest, MixesSafelyWhileTheExitHandlersRun)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ExitClock = new PacingClock;
            SetClock(ExitClock);
            PrepareAudioOutput();
            WaitForPreparedAudioOutput();
            std::atexit(MixOnceMoreAtExit);
            ExitClock->WaitForReads(1);  // the pacing thread has started from the clock's time
            ExitClock->Advance(10);
            ExitClock->WaitForReads(2);  // mixed once
            std::exit(FORKED_EXIT_STATUS);
        },
        testing::ExitedWithCode(FORKED_EXIT_STATUS), "");
}
