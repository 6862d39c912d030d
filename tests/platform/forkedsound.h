#pragma once
// For the tests of the sound output in a process forked from the program: a
// child that ends with exit, and the program's own sound that must still play.

#include "audiooutput.h"
#include "clock.h"
#include "sounddevice.h"

#include <condition_variable>
#include <mutex>
#include <string>

constexpr int FORKED_EXIT_STATUS = 3;

// The exit status of a forked child that calls exit with FORKED_EXIT_STATUS
// (-1 when it ended otherwise: at the hang limit, by its alarm); found says
// how it ended.
int ExitStatusOfAForkedChild(std::string& found);

// The clock of the silent output's pacing thread in the tests: it moves only
// when the test says, and the test can wait until the thread has looked at it.
class PacingClock : public ManualClock {
public:
    int64_t Counter() override;
    // Waits until the clock has been read `reads` more times: the pacing
    // thread has then mixed all that was due before the first of them.
    void WaitForReads(int reads);

private:
    std::mutex lock_;
    std::condition_variable read_;
    int64_t reads_ = 0;
};

// A short sound on the silent output stays playing while the clock stands and
// plays to its end once the clock has moved past it: the output still mixes.
void ExpectASoundToPlayToItsEnd(SoundDevice& device, PacingClock& clock);

// The silent output opened ahead and a forked child that exits before the
// program takes it over: the child ends with its status, and the program then
// takes the output over, plays a sound to its end on it and closes it.
void ExpectAPreparedOutputToOutliveAForkedExit(PacingClock& clock);
